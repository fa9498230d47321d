#pragma once
#include "common/Singleton.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/MenuUIState.h"

#include <utility>
#include <vector>

// The menu's screen state machine: one screen is shown at a time. On its first frame it opens
// the screen the last scene asked for (a waiting daily reward first, then the catalogue's flags).
class ControllerUIMenu : public Singleton<ControllerUIMenu> {
public:
    wd::Ref<GameUI> uiDailyReward, uiMenu, uiSelectLevel, uiSpin, uiAchievement, uiEditorLevel, uiOnlineLevel, uiStat,
        uiCustomColor, uiOnlineBonus, uiLeaderboard, uiShop;
    MenuUIState lastState = MenuUIState::None;
    MenuUIState currentState = MenuUIState::None;

    // Every screen with its state (the references above).
    std::vector<std::pair<MenuUIState, GameUI*>> gameUIs() const;
    GameUI* screenOf(MenuUIState state) const;

    void SwitchState(MenuUIState next);
    void BackToLastState() { SwitchState(lastState); }
    MenuUIState GetCurrentState() const { return currentState; }

    // The first screen, chosen as the menu starts.
    void OpenFirstScreen();

    void start() override { OpenFirstScreen(); }
};
