/*
 * Runs the main screen. The navigation buttons and the settings button pass a click guard first;
 * navigation then goes through ControllerUIMenu, or through MenuController for Online and
 * Leaderboard when one exists. start() must close the settings group before it is used, because
 * showGroupSetting begins as true; ClickSetting() and SShow() then keep that flag and the group in
 * step. The sound and slow switches change the player's profile and pick their icons again.
 */
#include "ui/UIMenu.h"

#include "core/App.h"
#include "core/GameFlowData.h"
#include "dialogs/TweenManager.h"
#include "platform/core/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "platform/ui/KeyboardNavigation.h"
#include "progression/PlayerPersistentData.h"
#include "ui/ControllerUIMenu.h"
#include "ui/MenuController.h"
#include "ui/MenuIcon.h"

namespace {
// One click-guard key per button of the screen.
const char kGuardTags[11] = {};
} // namespace

void UIMenu::start() {
    uiController.reset(ControllerUIMenu::gInstance());
    playerPersistentData.reset(PlayerPersistentData::gInstance());
    gameFlowData.reset(GameFlowData::gInstance());
    if (auto* g = groupSetting.get()) g->setActive(false);
    showGroupSetting = false;
    refreshIcons();
    if (MenuController* menu = MenuController::Instance()) {
        // Hands over this screen's music only when the controller has none, so a source already
        // set there is kept.
        if (!menu->bgMusic) menu->bgMusic = bgMusic;
        menu->ApplyMusic();
    }
}

void UIMenu::SShow() {
    if (!showFirstTime) {
        showFirstTime = true;
        startRoutine(startBackgroundLater());
        // The screen is up already when the menu opens on it; opened later, it must show.
        if (!IsShow) GameUI::SShow();
    } else {
        GameUI::SShow();
        // The flag must be read before it is cleared below: an open group closes with its tween,
        // while a closed group, or one with no tween, is simply switched off.
        if (tmHideSetting && showGroupSetting) tmHideSetting->Play();
        else if (auto* g = groupSetting.get()) g->setActive(false);
        showGroupSetting = false;
    }
    if (btnPlay) wd::KeyboardNavigation::focus(btnPlay.get());
}

wd::Routine UIMenu::startBackgroundLater() {
    co_await wd::realSeconds(0.1);
    // Tested after the wait, so a function bound during the 0.1 seconds still runs; calling an
    // empty std::function would throw.
    if (startBackground) startBackground();
}

// The guard tells buttons apart by address, so the handlers pass different elements of kGuardTags,
// whose contents are not read here. Two buttons sharing an element would share one guard.
bool UIMenu::accept(const void* button, float delay) const { return App::CanClick(button, delay); }

void UIMenu::switchTo(int state) {
    // Falls back to the global instance when the reference is empty, as it is before start(). With
    // neither, the request is dropped.
    if (ControllerUIMenu* ui = uiController ? uiController.get() : ControllerUIMenu::gInstance())
        ui->SwitchState(MenuUIState(state));
}

void UIMenu::ClickPlay() {
    if (accept(&kGuardTags[0], kButtonGuard)) switchTo(int(MenuUIState::SelectLevel));
}
void UIMenu::ClickOnline() {
    if (!accept(&kGuardTags[1], kButtonGuard)) return;
    if (MenuController* menu = MenuController::Instance()) menu->ClickOnline();
    else switchTo(int(MenuUIState::Online));
}
void UIMenu::ClickEditor() {
    if (accept(&kGuardTags[2], kButtonGuard)) switchTo(int(MenuUIState::Editor));
}
void UIMenu::ClickAchievement() {
    if (accept(&kGuardTags[3], kButtonGuard)) switchTo(int(MenuUIState::Achievement));
}
void UIMenu::ClickSpin() {
    if (accept(&kGuardTags[4], kButtonGuard)) switchTo(int(MenuUIState::Spin));
}
void UIMenu::ClickStat() {
    if (accept(&kGuardTags[5], kButtonGuard)) switchTo(int(MenuUIState::Stat));
}
void UIMenu::ClickCustomColor() {
    if (accept(&kGuardTags[6], kButtonGuard)) switchTo(int(MenuUIState::CustomColor));
}
void UIMenu::ClickOnlineBonus() {
    // Until the online bonus is built its screen says it is coming.
    if (accept(&kGuardTags[7], kButtonGuard)) switchTo(int(MenuUIState::OnlineBonus));
}
void UIMenu::ClickLeaderboard() {
    if (!accept(&kGuardTags[8], kButtonGuard)) return;
    if (MenuController* menu = MenuController::Instance()) menu->ClickLeaderboard();
    else switchTo(int(MenuUIState::Leaderboard));
}
void UIMenu::ClickShop() {
    if (accept(&kGuardTags[9], kButtonGuard)) switchTo(int(MenuUIState::Shop));
}

void UIMenu::ClickSetting() {
    if (!accept(&kGuardTags[10], kSettingsGuard)) return;
    // Flipped first, since the lines below choose by the new state: from closed, the flag becomes
    // true, the group is activated and the show tween plays.
    showGroupSetting = !showGroupSetting;
    TweenManager* play = showGroupSetting ? tmShowSetting.get() : tmHideSetting.get();
    if (showGroupSetting)
        if (auto* g = groupSetting.get()) g->setActive(true);
    // On closing, the group stays active here so that the hide tween has something visible to
    // move; without a tween the flag is applied directly.
    if (play) play->Play();
    else if (auto* g = groupSetting.get()) g->setActive(showGroupSetting);
}

void UIMenu::ClickSound() {
    PlayerPersistentData* profile = playerPersistentData ? playerPersistentData.get() : PlayerPersistentData::gInstance();
    if (!profile) return;
    // Stored before the icons and the music are updated, as both follow the setting. There is no
    // click guard here, so two quick calls put the sound back as it was.
    profile->setSound(!profile->Sound());
    refreshIcons();
    if (MenuController* menu = MenuController::Instance()) menu->ApplyMusic();
}

void UIMenu::ClickSlow() {
    PlayerPersistentData* profile = playerPersistentData ? playerPersistentData.get() : PlayerPersistentData::gInstance();
    if (!profile) return;
    profile->setSlow(!profile->Slow());
    refreshIcons();
}

// Reads the settings through static getters, so it needs no profile reference; an icon that is not
// bound is skipped.
void UIMenu::refreshIcons() {
    if (auto* s = sprSound.get()) s->setIcon(PlayerPersistentData::soundOn() ? "sound_on" : "sound_off");
    if (auto* s = sprSlow.get()) s->setIcon(PlayerPersistentData::slowOn() ? "oc_sen_on" : "oc_sen_off");
}
