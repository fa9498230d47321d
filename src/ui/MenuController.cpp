/*
 * Turns the menu's buttons into actions: most open a screen on the screen stack, others raise a
 * dialog, and a chosen level goes to the gameplay scene by way of GameFlowData. start() grants the
 * free items first, then brings the music and the achievement badge up to date, and subscribes
 * last, so later events rerun the same two refresh methods. Both refreshes read the current state
 * afresh, so repeating them is harmless. onDestroy() must drop the subscriptions because their
 * callbacks capture this object by raw pointer.
 */
#include "ui/MenuController.h"

#include "core/AchievementService.h"
#include "content/ContentPaths.h"
#include "core/CustomizeManager.h"
#include "core/GameFlowData.h"
#include "core/ISceneLoader.h"
#include "dialogs/MessageBoxManager.h"
#include "online/FeedbackUI.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "ui/ComingSoonScreen.h"
#include "ui/UILeaderboard.h"
#include "ui/UIOnlineLevel.h"
#include "ui/GameScenes.h"
#include "ui/LevelCard.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/ScreenStack.h"
#include "ui/UISelectLevel.h"
#include "ui/UISelectLevelEditor.h"
#include "ui/UIMenu.h"

#include <SDL.h>

#include <filesystem>

// SDL_OpenURL returns 0 on success and a negative value on error, so the comparison turns it into
// true for success.
std::function<bool(const std::string&)> MenuController::openUrl = [](const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
};

namespace {

// Takes ownership of the screen. Without a screen stack it is simply destroyed here and the click
// has no effect.
void open(std::unique_ptr<Screen> screen) {
    if (ScreenStack* stack = ScreenStack::gInstance()) stack->open(std::move(screen));
}

// Looks for the .ogg file before the .wav, so the .ogg wins when both exist. An empty name means
// no music was chosen and gives null without a log line.
std::shared_ptr<wd::AudioClip> musicClip(const std::string& name) {
    if (name.empty()) return nullptr;
    for (const char* ext : {".ogg", ".wav"}) {
        const std::string path = content::assetsDir() + "/sounds/" + name + ext;
        if (std::filesystem::exists(path)) return wd::AudioClip::load(path);
    }
    // The flag is shared by all names: after the first missing file, a different missing name is
    // no longer logged either.
    static bool reported = false;
    if (!reported) {
        reported = true;
        wd::Log::info("No music file for \"" + name + "\"; the menu plays without music");
    }
    return nullptr;
}

} // namespace

void MenuController::start() {
    FreeUnlock();
    ApplyMusic();
    CheckAchiveNotification();
    musicListener_ = CustomizeManager::onBgMusicChange.add([this](int) { ApplyMusic(); });
    achievementListener_ = AchievementService::onAchievementChange.add([this] { CheckAchiveNotification(); });
}

void MenuController::onDestroy() {
    // A handle of 0 means start() never subscribed, so an object destroyed before then has nothing
    // to remove.
    if (musicListener_) CustomizeManager::onBgMusicChange.remove(musicListener_);
    if (achievementListener_) AchievementService::onAchievementChange.remove(achievementListener_);
    MonoSingleton<MenuController>::onDestroy();
}

void MenuController::LoadLevel(const std::shared_ptr<LevelTemplate>& level, bool isFreeTrial) {
    GameFlowData* hub = GameFlowData::gInstance();
    if (!hub || !level) return;
    // Time settings are global, so whatever speed the menu was running at is replaced before the
    // run. A step of 0.02 s gives 50 physics steps per second of game time.
    wd::Time::setTimeScale(1);
    wd::Time::setFixedDeltaTime(0.02f);
    hub->levelPrefab = level;
    hub->isFreeTrialItem = isFreeTrial;
    hub->currentPlayMode = PlayMode::Normal;
    scenes::goTo(scenes::kGameplay);
}

void MenuController::ShowConfirmUnlock(const std::string& itemString, int32_t price, LevelCard* item) {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // Not enough coins, or already owned: nothing happens.
    if (!profile || !profile->buyItem(price, itemString)) return;
    // The purchase already stands at this point; a null card only means there is nothing on screen
    // to refresh.
    if (item) item->CheckState();
}

void MenuController::CheckAchiveNotification() {
    GameFlowData* hub = GameFlowData::gInstance();
    // A missing GameFlowData counts as nothing to collect, which hides the badge.
    const int ready = hub ? hub->CountComplete() : 0;
    if (auto* badge = achievementBadge.get()) badge->setActive(ready > 0);
    if (auto* l = achievementBadgeLabel.get()) l->setText(std::to_string(ready));
}

void MenuController::FreeUnlock() {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!profile) return;
    const struct {
        const char* kind;
        int id;
    } first[] = {{"LEVEL", 0}, {"LEVEL", 1}, {"LEVEL", 2}, {"VEHICLE", 0}};
    for (const auto& f : first) {
        // The shop key is the kind followed directly by the number, so {"LEVEL", 2} becomes
        // "LEVEL2".
        const std::string item = std::string(f.kind) + std::to_string(f.id);
        // This runs at each menu start, so items already owned are skipped rather than unlocked
        // again.
        if (!profile->hasShopItem(item, f.id)) profile->unlockItem(item);
    }
}

void MenuController::ApplyMusic() {
    wd::AudioSource* source = bgMusic.get();
    if (!source) return;
    const BackgroundMusic chosen = CustomizeManager::backgroundMusic();
    // The clip is loaded only when the chosen name changes. Turning sound off and on again reuses
    // the loaded one.
    if (musicName_ != chosen.clip) {
        source->stop();
        source->clip = musicClip(chosen.clip);
        // The name is kept even when no file was found, so a missing clip is not searched for
        // again until the choice changes.
        musicName_ = chosen.clip;
    }
    if (PlayerPersistentData::soundOn()) {
        // Music that is already playing is left alone, so an extra call does not restart the
        // track.
        if (source->clip && !source->isPlaying()) source->play();
    } else {
        source->stop();
    }
}

// The boards come from the network: the screen opens once the connection check says yes. While the
// season closes it opens too, saying why the boards are closed and when they open.
void MenuController::ClickLeaderboard() { open(std::make_unique<LeaderboardScreen>()); }

// The online page checks the connection as it opens.
void MenuController::ClickOnline() { open(std::make_unique<OnlineLevelsScreen>()); }
void MenuController::ClickEditor() { open(std::make_unique<EditorLevelsScreen>()); }
void MenuController::ClickPlay() { open(std::make_unique<LevelListScreen>()); }

void MenuController::ClickCommunity() {
    MessageBoxManager* m = MessageBoxManager::Instance();
    if (!m) return;
    m->ShowMessage(MessageBoxConfig()
                       .SetText("Visit Brakka Community fanpage?")
                       .SetOkButtonNormal(true)
                       .SetCancelButton(true)
                       .SetOkAction([](const std::string&) {
                           // An empty openUrl counts as a failure too: the first test keeps it
                           // from being called.
                           if (!openUrl || !openUrl(communityPageUrl)) wd::Log::warning("Cannot open " + communityPageUrl);
                       }));
}

void MenuController::ClickFeedback() { FeedbackUI::Show(); }

void MenuController::ClickHalloween() { open(std::make_unique<SeasonalEventScreen>()); }

void MenuController::ClickSettingsPanel() {
    // The menu has one settings group: the main screen's.
    if (ScreenStack* stack = ScreenStack::gInstance())
        if (auto* main = stack->panelAs<UIMenu>(MainMenuScreen::kPanel)) main->ClickSetting();
}
