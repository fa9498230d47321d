/*
 * Builds the main menu panel in code and answers its buttons. build() makes the widgets, binds
 * most clicks to UIMenu methods and keeps references to the parts that change later; start() then
 * fetches the shared objects, closes the settings group and sets the icons. Most clicks pass
 * accept() and hand a new Screen to the stack through open(), while the sound, slow and punch
 * switches write to the player's profile and redraw the icons. SShow() and update() keep the
 * notice dots current through a chain of refreshes: event, spin, leaderboard.
 */
#include "ui/UIMenu.h"

#include "dialogs/App.h"
#include "ui/UICustomColor.h"
#include "core/GameFlowData.h"
#include "dialogs/TweenManager.h"
#include "platform/core/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "platform/ui/KeyboardNavigation.h"
#include "leaderboard/LeaderBoardManager.h"
#include "leaderboard/RankPersistentData.h"
#include "progression/HalloweenMissionController.h"
#include "progression/PlayerPersistentData.h"
#include "dialogs/MessageBoxManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label.h"
#include "platform/ui/PromptLabel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/ComingSoonScreen.h"
#include "ui/UILeaderboard.h"
#include "ui/MenuPanels.h"
#include "ui/MenuShopUI.h"
#include "ui/ScreenStack.h"
#include "ui/UIAchievement.h"
#include "ui/UISelectLevel.h"
#include "ui/UISelectLevelEditor.h"
#include "ui/UISpin.h"
#include "platform/core/Time.h"
#include "progression/GameClock.h"
#include "progression/SpinWheel.h"
#include "ui/UIReplayList.h"
#include "ui/UIStat.h"
#include "ui/UINameBar.h"
#include "ui/UIOnlineBonus.h"
#include "ui/UIOnlineLevel.h"
#include "ui/MenuController.h"
#include "ui/MenuIcon.h"
#include "ui/PanelHalloweenUI.h"

namespace {
// One click-guard key per button of the screen.
const char kGuardTags[14] = {};

// The handler tests its Ref before calling, so a click that arrives after the screen is gone does
// nothing. The action itself is not tested and must not be null, which is why Community is built
// apart in build().
wd::Button* menuButton(wd::Transform* parent, const std::string& name, const std::string& text, wd::Vec2 at, wd::Vec2 size,
                       void (UIMenu::*action)(), UIMenu* screen, bool primary = false) {
    wd::Button* b = wd::UIBuilder::button(parent, name, text, size, primary);
    b->transform().setLocalPosition({at.x, at.y, 0});
    wd::Ref<UIMenu> self(screen);
    b->clicked.add([self, action] {
        if (self) (self.get()->*action)();
    });
    return b;
}

} // namespace

UIMenu* UIMenu::build(wd::Transform* parent) {
    MenuController* controller = MenuController::Instance();
    const wd::Theme& th = wd::Theme::current();
    UIMenu* ui = menu::newScreen<UIMenu>(parent, MainMenuScreen::kPanel);
    ui->startShown = true;
    wd::GameObject& screen = ui->gameObject();
    auto* anchor = screen.addComponent<wd::UIAnchor>();
    anchor->side = wd::UIAnchor::Side::Left;
    anchor->offset = {250, 0};
    wd::UISprite* panel = wd::UIBuilder::panel(&screen.transform(), "Panel", {440, 660});
    panel->raycastTarget = true;
    wd::Transform* p = &panel->transform();
    ui->_group.reset(&panel->gameObject());
    auto* show = screen.addComponent<TweenManager>();
    show->tweenTargets.reset(&panel->gameObject());
    show->tweenGroup = 1;
    // The fade ends at the theme's own panel alpha, not at 1, so the panel keeps the theme's look.
    // It shares group 1 with the TweenManager above and starts disabled.
    auto* fade = panel->gameObject().addComponent<wd::TweenAlpha>();
    fade->from = 0;
    fade->to = th.panel.a;
    fade->duration = 0.2f;
    fade->tweenGroup = 1;
    fade->setEnabled(false);
    ui->_tweenManagerSHOW.reset(show);

    wd::Label* title = wd::UIBuilder::label(p, "Title", "[F5A623]Wreck[-]doll", th.titleSize + 8);
    title->fontStyle = wd::FontStyle::Bold;
    title->effect = wd::TextEffect::Shadow;
    title->transform().setLocalPosition({0, 280, 0});
    ui->btnPlay.reset(menuButton(p, "Play", "PLAY", {-58, 200}, {244, 72}, &UIMenu::ClickPlay, ui, true));
    menuButton(p, "Replays", "Replays", {126, 200}, {108, 72}, &UIMenu::ClickReplays, ui);
    ui->btnPlay->getComponentInChildren<wd::Label>(true)->setFontSize(th.headingSize);

    const wd::Vec2 small(174, 52);
    struct Entry {
        const char* name;
        const char* text;
        void (UIMenu::*action)();
    } entries[] = {
        {"Online", "Online levels", &UIMenu::ClickOnline},
        {"Editor", "My levels", &UIMenu::ClickEditor},
        {"Achievement", "Achievements", &UIMenu::ClickAchievement},
        {"Spin", "Spin wheel", &UIMenu::ClickSpin},
        {"Stat", "Statistics", &UIMenu::ClickStat},
        {"Leaderboard", "Leaderboards", &UIMenu::ClickLeaderboard},
        {"CustomColor", "Colours", &UIMenu::ClickCustomColor},
        {"Shop", "Shop", &UIMenu::ClickShop},
        {"OnlineBonus", "Online bonus", &UIMenu::ClickOnlineBonus},
        {"Community", "Community", nullptr},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        // Two columns, with i / 2 in whole numbers as the row: i = 5 gives x = 92 and y = 112 - 60
        // * 2 = -8. One more pair would land at y = -188, on top of the event button's row at
        // -190.
        const float x = i % 2 == 0 ? -92.0f : 92.0f;
        const float y = 112.0f - 60.0f * float(i / 2);
        wd::Button* b = entries[i].action ? menuButton(p, entries[i].name, entries[i].text, {x, y}, small, entries[i].action, ui)
                                          : wd::UIBuilder::button(p, entries[i].name, entries[i].text, small, false);
        // Needed for the entry with a null action, whose button comes straight from UIBuilder
        // without a position; menuButton() has already placed the others.
        b->transform().setLocalPosition({x, y, 0});
        if (!entries[i].action)
            b->clicked.add([] {
                if (MenuController* m = MenuController::Instance()) m->ClickCommunity();
            });
        // Compared as std::string, because == on two const char pointers compares addresses, not
        // letters. Renaming an entry without changing these tests would lose its dot or badge.
        if (std::string(entries[i].name) == "Leaderboard") {
            // A rank prize of the last season waits on one of the boards.
            wd::UISprite* rankDot = wd::UIBuilder::shape(&b->transform(), "Dot", wd::ShapeStyle::ellipse(), {18, 18}, {74, 13},
                                                         th.danger, b->getComponent<wd::Widget>()->depth + 2);
            ui->leaderboardDot.reset(&rankDot->gameObject());
        }
        if (std::string(entries[i].name) == "Spin") {
            // A spin to take: one held, or the free one come round again.
            wd::UISprite* spinDot = wd::UIBuilder::shape(&b->transform(), "Dot", wd::ShapeStyle::ellipse(), {18, 18}, {74, 13},
                                                         th.danger, b->getComponent<wd::Widget>()->depth + 2);
            ui->spinDot.reset(&spinDot->gameObject());
        }
        if (std::string(entries[i].name) == "Achievement") {
            // The badge: how many achievements wait to be collected.
            wd::GameObject* badge = wd::GameObject::create("Badge", &b->transform());
            badge->transform().setLocalPosition({78, 20, 0});
            auto* dot = badge->addComponent<wd::UISprite>();
            dot->setShape(wd::ShapeStyle::ellipse());
            dot->color = th.danger;
            dot->setSize({26, 26});
            dot->depth = b->getComponent<wd::Widget>()->depth + 2;
            wd::Label* count = wd::UIBuilder::label(&badge->transform(), "Count", "0", th.smallSize);
            count->fontStyle = wd::FontStyle::Bold;
            // The badge starts hidden, and the screen keeps no reference to it: the controller
            // receives both the badge and its label.
            badge->setActive(false);
            if (controller) {
                controller->achievementBadge.reset(badge);
                controller->achievementBadgeLabel.reset(count);
            }
        }
    }
    // The seasonal event, named after the one running.
    const SeasonalEvent* event =
        HalloweenMissionController::gInstance() ? HalloweenMissionController::gInstance()->currentEvent() : nullptr;
    // With no controller or no running event the button gets a general caption. The caption is
    // chosen at build time and the refreshes below do not change it.
    wd::Button* eventButton =
        menuButton(p, "Halloween", event ? event->name : "Seasonal event", {-59, -190}, {240, 44}, &UIMenu::ClickHalloween, ui);
    wd::UISprite* dot = wd::UIBuilder::shape(&eventButton->transform(), "Dot", wd::ShapeStyle::ellipse(), {18, 18}, {102, 13},
                                             th.danger, eventButton->getComponent<wd::Widget>()->depth + 2);
    ui->eventDot.reset(&dot->gameObject());
    // One call sets all three dots, since each refresh ends by calling the next. It comes after
    // the last reset() because a dot whose Ref is still empty would be skipped.
    ui->RefreshEventDot();
    menuButton(p, "Feedback", "Feedback", {125, -190}, {108, 44}, &UIMenu::ClickFeedback, ui);

    // The last row: the settings cog with its group, and Quit.
    wd::Button* quit = wd::UIBuilder::button(p, "Quit", "Quit", {110, 52}, false);
    quit->transform().setLocalPosition({140, -250, 0});
    quit->clicked.add(AskQuit);

    wd::Button* cog = menuButton(p, "Settings", "", {-170, -250}, {56, 56}, &UIMenu::ClickSetting, ui);
    wd::GameObject* cogIcon = wd::GameObject::create("Icon", &cog->transform());
    auto* cogDraw = cogIcon->addComponent<MenuIcon>();
    cogDraw->color = th.text;
    cogDraw->depth = cog->getComponent<wd::Widget>()->depth + 1;
    cogDraw->setIcon("settings");

    wd::GameObject* group = wd::GameObject::create("GroupSetting", p);
    group->transform().setLocalPosition({-96, -250, 0});
    // Stores the new icon in the Ref passed in, so refreshIcons() can choose its picture later.
    // The lambda captures the locals of build() by reference and must not outlive this call.
    auto addToggle = [&](const char* name, float x, void (UIMenu::*action)(), wd::Ref<MenuIcon>& icon) {
        wd::Button* b = menuButton(&group->transform(), name, "", {x, 0}, {60, 56}, action, ui);
        wd::GameObject* io = wd::GameObject::create("Icon", &b->transform());
        auto* draw = io->addComponent<MenuIcon>();
        draw->color = th.text;
        draw->depth = b->getComponent<wd::Widget>()->depth + 1;
        icon.reset(draw);
    };
    addToggle("Sound", 0, &UIMenu::ClickSound, ui->sprSound);
    addToggle("Slow", 68, &UIMenu::ClickSlow, ui->sprSlow);
    addToggle("Punch", 136, &UIMenu::ClickPunch, ui->sprPunch);
    // Two opposite scale tweens sit on the same object, told apart by group: 1 grows from 0.6 to
    // full size, 2 shrinks back. Each TweenManager below carries the number of its tween, so the
    // numbers must be changed in pairs.
    auto* pop = group->addComponent<wd::TweenScale>();
    pop->from = {0.6f, 0.6f, 1};
    pop->to = {1, 1, 1};
    pop->duration = 0.15f;
    pop->tweenGroup = 1;
    pop->setEnabled(false);
    auto* shrink = group->addComponent<wd::TweenScale>();
    shrink->from = {1, 1, 1};
    shrink->to = {0.6f, 0.6f, 1};
    shrink->duration = 0.12f;
    shrink->tweenGroup = 2;
    shrink->setEnabled(false);
    auto* showSetting = group->addComponent<TweenManager>();
    showSetting->tweenGroup = 1;
    auto* hideSetting = group->addComponent<TweenManager>();
    hideSetting->tweenGroup = 2;
    hideSetting->stopAction = TweenManager::StopAction::Disable;
    ui->groupSetting.reset(group);
    ui->tmShowSetting.reset(showSetting);
    ui->tmHideSetting.reset(hideSetting);
    const std::string keys = "[F5A623]Arrows[-] choose   [F5A623]Enter[-] press   [F5A623]Esc[-] back";
    wd::Label* hint = wd::UIBuilder::label(p, "Hint", keys, th.smallSize, th.mutedText);
    wd::PromptLabel::attach(hint, keys, "[F5A623]D-pad[-] choose   [F5A623]A[-] press   [F5A623]B[-] back");
    hint->transform().setLocalPosition({0, -306, 0});
    if (controller) ui->bgMusic = controller->bgMusic;
    // The name bar at the top of the window, in the middle, going with the panel when it hides;
    // made last, so the keys and the state trace still start at Play.
    UINameBar::build(p)->transform().setLocalPosition({400, 316, 0});
    // Switched on last, when the references that the screen's callbacks read have been set.
    screen.setActive(true);
    return ui;
}

// Fills the references that build() leaves empty. showGroupSetting starts out true in the class,
// so it is set to false together with hiding the group; otherwise the first press of the cog would
// hide what is already hidden.
void UIMenu::start() {
    uiController.reset(ScreenStack::gInstance());
    playerPersistentData.reset(PlayerPersistentData::gInstance());
    gameFlowData.reset(GameFlowData::gInstance());
    if (auto* g = groupSetting.get()) g->setActive(false);
    showGroupSetting = false;
    refreshIcons();
    if (MenuController* menu = MenuController::Instance()) {
        if (!menu->bgMusic) menu->bgMusic = bgMusic;
        menu->ApplyMusic();
    }
}

// Nothing in this class clears showFirstTime again, so the background routine starts once per
// screen object.
void UIMenu::SShow() {
    if (!showFirstTime) {
        showFirstTime = true;
        startRoutine(startBackgroundLater());
        // The screen is up already when the menu opens on it; opened later, it must show.
        if (!IsShow) GameUI::SShow();
    } else {
        GameUI::SShow();
        // An open group shrinks away; a closed one, or one without a hide tween, is simply
        // switched off. The flag must be read here before it is cleared below.
        if (tmHideSetting && showGroupSetting) tmHideSetting->Play();
        else if (auto* g = groupSetting.get()) g->setActive(false);
        showGroupSetting = false;
    }
    RefreshEventDot();
    if (btnPlay) wd::KeyboardNavigation::focus(btnPlay.get());
}

// A missing mission controller counts as nothing to collect. Refreshing this dot also refreshes
// the other two through the chained call.
void UIMenu::RefreshEventDot() {
    HalloweenMissionController* missions = HalloweenMissionController::gInstance();
    if (wd::GameObject* dot = eventDot.get()) dot->setActive(missions && missions->HasSomethingToCollect());
    RefreshSpinDot();
}

// Lit by a held spin or by a free one whose countdown stands at 0. With no spin held and 40
// seconds left it is out; with no profile at all but 0 seconds left it is lit.
void UIMenu::RefreshSpinDot() {
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const bool held = profile && profile->Spin() > 0;
    const bool freeSpin = SpinWheel().FreeSpinSecondsLeft(GameClock::current().secondsNow()) == 0;
    if (wd::GameObject* dot = spinDot.get()) dot->setActive(held || freeSpin);
    RefreshLeaderboardDot();
}

void UIMenu::RefreshLeaderboardDot() {
    const LeaderBoardManager* boards = LeaderBoardManager::Instance();
    if (wd::GameObject* dot = leaderboardDot.get())
        dot->setActive(boards && RankPersistentData::AnyClaimablePrize(boards->builtInLevels()));
}

void UIMenu::update() {
    // The free spin comes round while the menu is open: look once a second.
    const double now = wd::Time::realtimeSinceStartup();
    // After a check at 12.0 a call at 12.5 returns here, and one at 13.0 checks again. The
    // leaderboard dot is redone along with the spin dot, but the event dot waits for the next
    // RefreshEventDot().
    if (now - lastDotCheck_ < 1.0) return;
    lastDotCheck_ = now;
    RefreshSpinDot();
}

wd::Routine UIMenu::startBackgroundLater() {
    // The callback is tested after the wait, so it may still be bound during the first tenth of a
    // second of showing.
    co_await wd::realSeconds(0.1);
    if (startBackground) startBackground();
}

// The key is the address of a kGuardTags element, not the character stored in it, so each button
// must pass an element of its own.
bool UIMenu::accept(const void* button, float delay) const { return App::CanClick(button, delay); }

// The screen's ownership moves to the stack. uiController is empty until start() has run, hence
// the fallback; with no stack either, the screen is destroyed on return and nothing opens.
void UIMenu::open(std::unique_ptr<Screen> screen) {
    if (ScreenStack* stack = uiController ? uiController.get() : ScreenStack::gInstance()) stack->open(std::move(screen));
}

void UIMenu::AskQuit() {
    if (MessageBoxManager* boxes = MessageBoxManager::Instance())
        boxes->ShowMessage(MessageBoxConfig()
                               .SetText("Quit the game?")
                               .SetOkButtonNormal(true)
                               .SetOkButtonText("Quit")
                               .SetCancelButton(true)
                               .SetOnHideEndAction([](bool ok, const std::string&) {
                                   // Quitting happens in the callback for the end of the box's
                                   // hiding, and not at all when ok is false.
                                   if (ok) wd::Engine::current().quit();
                               }));
}

// The cast is unchecked and relies on kPanel, the name under which UIMenu::build() makes its
// panel. With the settings open, the first Esc closes them and a later one asks about quitting.
// The result is true even if the guard in ClickSetting() ignores the press.
bool MainMenuScreen::back(GameUI& panel) {
    auto& main = static_cast<UIMenu&>(panel);
    if (main.showGroupSetting) main.ClickSetting();
    else UIMenu::AskQuit();
    return true;
}

// The guard is asked first, so the new Screen is made only for a tap that counts; the other plain
// screen buttons follow the same pattern.
void UIMenu::ClickPlay() {
    if (accept(&kGuardTags[0], kButtonGuard)) open(std::make_unique<LevelListScreen>());
}
void UIMenu::ClickOnline() {
    if (accept(&kGuardTags[1], kButtonGuard)) open(std::make_unique<OnlineLevelsScreen>());
}
void UIMenu::ClickEditor() {
    if (accept(&kGuardTags[2], kButtonGuard)) open(std::make_unique<EditorLevelsScreen>());
}
void UIMenu::ClickAchievement() {
    if (accept(&kGuardTags[3], kButtonGuard)) open(std::make_unique<AchievementScreen>());
}
void UIMenu::ClickSpin() {
    if (accept(&kGuardTags[4], kButtonGuard)) open(std::make_unique<SpinScreen>());
}
void UIMenu::ClickStat() {
    if (accept(&kGuardTags[5], kButtonGuard)) open(std::make_unique<StatsScreen>());
}
// Keys need to be distinct, not in order. All of 0 to 13 are in use, so one more button needs a
// larger kGuardTags.
void UIMenu::ClickReplays() {
    if (accept(&kGuardTags[13], kButtonGuard)) open(std::make_unique<ReplayListScreen>());
}
void UIMenu::ClickCustomColor() {
    if (accept(&kGuardTags[6], kButtonGuard)) open(std::make_unique<CustomColorScreen>());
}
void UIMenu::ClickOnlineBonus() {
    if (accept(&kGuardTags[7], kButtonGuard)) open(std::make_unique<OnlineBonusScreen>());
}
// An existing controller decides how the boards open; opening the screen from here is the
// fallback.
void UIMenu::ClickLeaderboard() {
    if (!accept(&kGuardTags[8], kButtonGuard)) return;
    if (MenuController* menu = MenuController::Instance()) menu->ClickLeaderboard();
    else open(std::make_unique<LeaderboardScreen>());
}
void UIMenu::ClickShop() {
    if (accept(&kGuardTags[9], kButtonGuard)) open(std::make_unique<ShopScreen>());
}
void UIMenu::ClickFeedback() {
    if (!accept(&kGuardTags[12], kButtonGuard)) return;
    if (MenuController* menu = MenuController::Instance()) menu->ClickFeedback();
}
void UIMenu::ClickHalloween() {
    if (accept(&kGuardTags[11], kButtonGuard)) open(std::make_unique<SeasonalEventScreen>());
}

// The guard is 0.5 s against 0.15 s and 0.12 s for the two tweens, which leaves one time to end
// before the other starts. start() and SShow() can have switched the group off, so showing
// activates it before playing the tween. Without a TweenManager the group is switched on or off
// directly.
void UIMenu::ClickSetting() {
    if (!accept(&kGuardTags[10], kSettingsGuard)) return;
    showGroupSetting = !showGroupSetting;
    TweenManager* play = showGroupSetting ? tmShowSetting.get() : tmHideSetting.get();
    if (showGroupSetting)
        if (auto* g = groupSetting.get()) g->setActive(true);
    if (play) play->Play();
    else if (auto* g = groupSetting.get()) g->setActive(showGroupSetting);
}

// There is no click guard, so each press flips the setting. The new value is stored before
// refreshIcons(), which reads it back through PlayerPersistentData, not from an argument.
void UIMenu::ClickSound() {
    PlayerPersistentData* profile = playerPersistentData ? playerPersistentData.get() : PlayerPersistentData::gInstance();
    if (!profile) return;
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

void UIMenu::ClickPunch() {
    PlayerPersistentData* profile = playerPersistentData ? playerPersistentData.get() : PlayerPersistentData::gInstance();
    if (!profile) return;
    profile->setCameraPunch(!profile->CameraPunch());
    refreshIcons();
}

// Static getters supply the settings, so this works even when playerPersistentData is empty. A
// missing icon is skipped and the others are still set.
void UIMenu::refreshIcons() {
    if (auto* s = sprSound.get()) s->setIcon(PlayerPersistentData::soundOn() ? "sound_on" : "sound_off");
    if (auto* s = sprSlow.get()) s->setIcon(PlayerPersistentData::slowOn() ? "oc_sen_on" : "oc_sen_off");
    if (auto* s = sprPunch.get()) s->setIcon(PlayerPersistentData::punchOn() ? "punch_on" : "punch_off");
}
