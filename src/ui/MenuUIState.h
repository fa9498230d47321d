#pragma once

// The screens of the menu scene; one is shown at a time.
enum class MenuUIState {
    None = 0,
    DailyReward = 1,
    Menu = 2,
    SelectLevel = 3,
    Spin = 4,
    Achievement = 5,
    Online = 6,
    Editor = 7,
    Stat = 8,
    CustomColor = 9,
    OnlineBonus = 10,
    Leaderboard = 12,
    Shop = 13, // the shop's menu screen
};

const char* menuStateName(MenuUIState state);
