#pragma once
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <functional>
#include <memory>
#include <string>

namespace wd {
class Button;
class AudioSource;
class Transform;
} // namespace wd

class ScreenStack;
class GameFlowData;
class MenuIcon;
class PlayerPersistentData;

// The main screen: Play, the buttons to the other screens, and the settings group with the sound
// and slow-motion switches. The first time it shows, it starts the menu's background crash.
class UIMenu : public GameUI {
public:
    static constexpr float kButtonGuard = 0.2f;
    static constexpr float kSettingsGuard = 0.5f;

    wd::Ref<ScreenStack> uiController;
    wd::Ref<PlayerPersistentData> playerPersistentData;
    wd::Ref<GameFlowData> gameFlowData;
    wd::Ref<TweenManager> tmShowSetting;
    wd::Ref<TweenManager> tmHideSetting;
    wd::Ref<wd::GameObject> groupSetting;
    wd::Ref<MenuIcon> sprSound;
    wd::Ref<MenuIcon> sprSlow;
    wd::Ref<MenuIcon> sprPunch; // the camera's punch on a big hit
    wd::Ref<wd::AudioSource> bgMusic;
    wd::Ref<wd::Button> btnPlay;
    wd::Ref<wd::GameObject> eventDot;       // on the seasonal event's button: EXP or a prize to collect
    wd::Ref<wd::GameObject> spinDot;        // on the spin wheel's button: a spin to take
    wd::Ref<wd::GameObject> leaderboardDot; // on the leaderboards' button: a rank prize to collect
    bool showFirstTime = false;             // shown once already
    bool showGroupSetting = true;
    // Starts the background crash (bound by the menu scene).
    std::function<void()> startBackground;

    // The screen under `parent` (shown: the menu opens on it).
    static UIMenu* build(wd::Transform* parent);

    void SShow() override;

    void ClickPlay();
    void ClickOnline();
    void ClickEditor();
    void ClickAchievement();
    void ClickSpin();
    void ClickStat();
    void ClickReplays();
    void ClickCustomColor();
    void ClickOnlineBonus();
    void ClickLeaderboard();
    void ClickShop();
    void ClickHalloween();
    void ClickFeedback();
    // The dots on the seasonal event's and the spin wheel's buttons.
    void RefreshEventDot();
    void RefreshSpinDot();
    void RefreshLeaderboardDot();
    void ClickSetting();
    void ClickSound();
    void ClickSlow();
    void ClickPunch();
    // "Quit the game?" with Quit and Cancel.
    static void AskQuit();

    void start() override;
    void update() override;

private:
    // Through the click guard: true when this button's tap counts.
    bool accept(const void* button, float delay) const;
    void open(std::unique_ptr<Screen> screen);
    void refreshIcons();
    wd::Routine startBackgroundLater();
    double lastDotCheck_ = 0;
};

// The main screen on the stack: the first screen. Esc or B there closes the settings group, or
// asks before quitting.
class MainMenuScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIMenu";
    MainMenuScreen() : Screen(kPanel) {}
    bool back(GameUI& panel) override;
};
