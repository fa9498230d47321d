/*
 * Keeps the menu on one screen by pairing states with GameUI screens and switching them together.
 * SwitchState() remembers the previous state, shows the matching screen and hides the rest.
 * OpenFirstScreen() runs from start() and tries the daily reward, the level list, the editor and
 * the online page in that order before settling on the main screen. Each hub flag is cleared as it
 * is used, so one request opens its screen once.
 */
#include "ui/ControllerUIMenu.h"

#include "common/Hook.h"
#include "core/GameFlowData.h"
#include "core/IDailyReward.h"
#include "online/InternetController.h"
#include "progression/UIButtonCoin.h"

// The switch has no default, which lets compilers warn about a state added without a name; "?" is
// left for a value outside the enum.
const char* menuStateName(MenuUIState state) {
    switch (state) {
    case MenuUIState::None: return "None";
    case MenuUIState::DailyReward: return "DailyReward";
    case MenuUIState::Menu: return "Menu";
    case MenuUIState::SelectLevel: return "SelectLevel";
    case MenuUIState::Spin: return "Spin";
    case MenuUIState::Achievement: return "Achievement";
    case MenuUIState::Online: return "Online";
    case MenuUIState::Editor: return "Editor";
    case MenuUIState::Stat: return "Stat";
    case MenuUIState::CustomColor: return "CustomColor";
    case MenuUIState::OnlineBonus: return "OnlineBonus";
    case MenuUIState::Leaderboard: return "Leaderboard";
    case MenuUIState::Shop: return "Shop";
    }
    return "?";
}

// Empty references are left out, so callers can use the pointers without a null check. None has no
// entry, and screenOf() returns null for it.
std::vector<std::pair<MenuUIState, GameUI*>> ControllerUIMenu::gameUIs() const {
    std::vector<std::pair<MenuUIState, GameUI*>> out;
    auto add = [&](MenuUIState s, const wd::Ref<GameUI>& ui) {
        if (GameUI* g = ui.get()) out.emplace_back(s, g);
    };
    add(MenuUIState::DailyReward, uiDailyReward);
    add(MenuUIState::Menu, uiMenu);
    add(MenuUIState::SelectLevel, uiSelectLevel);
    add(MenuUIState::Spin, uiSpin);
    add(MenuUIState::Achievement, uiAchievement);
    add(MenuUIState::Online, uiOnlineLevel);
    add(MenuUIState::Editor, uiEditorLevel);
    add(MenuUIState::Stat, uiStat);
    add(MenuUIState::CustomColor, uiCustomColor);
    add(MenuUIState::OnlineBonus, uiOnlineBonus);
    add(MenuUIState::Leaderboard, uiLeaderboard);
    add(MenuUIState::Shop, uiShop);
    return out;
}

GameUI* ControllerUIMenu::screenOf(MenuUIState state) const {
    for (auto& [s, ui] : gameUIs())
        if (s == state) return ui;
    return nullptr;
}

void ControllerUIMenu::SwitchState(MenuUIState next) {
    // Without this exit a repeated request would make lastState equal to currentState, and
    // BackToLastState() would have nowhere to go.
    if (next == currentState) return;
    // Going back is a switch like any other: after Menu and then Shop, the first BackToLastState()
    // opens Menu and a second one opens Shop again.
    lastState = currentState;
    currentState = next;
    for (auto& [state, ui] : gameUIs()) {
        if (state == next) ui->SShow();
        else ui->HHide();
    }
}

void ControllerUIMenu::OpenFirstScreen() {
    if (UIButtonCoin* coin = UIButtonCoin::gInstance()) coin->ShowButton(true);
    if (IDailyReward* daily = Hook<IDailyReward>::peek(); daily && daily->ClaimToday()) {
        SwitchState(MenuUIState::DailyReward);
        // Leaves before the hub's flags are read, so a pending request stays set.
        return;
    }
    GameFlowData* hub = GameFlowData::gInstance();
    if (hub && hub->loadLevelsList) {
        hub->loadLevelsList = false;
        SwitchState(MenuUIState::SelectLevel);
        return;
    }
    if (hub && hub->loadEditorLevel) {
        hub->loadEditorLevel = false;
        SwitchState(MenuUIState::Editor);
        return;
    }
    if (hub && hub->loadOnlineLevel) {
        hub->loadOnlineLevel = false;
        // Back from an online run the online page opens only when there is a network; offline
        // the check shows its message and the player stays on the main screen.
        SwitchState(MenuUIState::Menu);
        // The callback tests a Ref in case the answer comes after the menu is gone.
        wd::Ref<ControllerUIMenu> self(this);
        InternetController::Instance().CheckInternet([self](bool connected) {
            if (self && connected) self->SwitchState(MenuUIState::Online);
        });
        return;
    }
    SwitchState(MenuUIState::Menu);
}
