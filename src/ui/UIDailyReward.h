#pragma once
#include "core/IDailyReward.h"
#include "platform/core/Object.h"
#include "progression/DailyReward.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <array>

namespace wd {
class Button;
class Label;
class Transform;
class UISprite;
} // namespace wd

// One day of the cycle on the daily reward screen: its day, its coins, and whether it is today's.
class LoginItem {
public:
    wd::Ref<wd::Button> button;
    wd::Ref<wd::UISprite> background;
    wd::Ref<wd::Label> dayLabel;
    wd::Ref<wd::Label> coinLabel;

    void setItem(int64_t coin, int day, int today, bool taken);
};

// The daily reward: the seven days of the cycle with today's marked, collected once (or twice over
// after a rewarded advertisement), then back to the main screen. It makes the day's check when the
// menu opens and tells the menu whether a reward waits.
class UIDailyReward : public GameUI, public IDailyReward {
public:
    DailyReward rules;
    std::array<LoginItem, DailyReward::kDays> listLoginItem;
    wd::Ref<wd::Button> collectButton;
    wd::Ref<wd::Button> adCollectButton;
    wd::Ref<wd::Label> note;

    static UIDailyReward* build(wd::Transform* parent);

    bool ClaimToday() override { return rules.claimToday; }
    void CheckDaily();
    void ShowDailyLoginReward();
    void CollectReward();
    void CollectX2Reward();
    void HideDailyPanel();

    void awake() override;
    void onDestroy() override;
    void SShow() override;

private:
    // Shows `paid` coins flying from `from` and goes back to the main screen after them.
    void paid(int64_t paid, const wd::Button* from);
};

// The daily reward on the menu's stack.
class DailyRewardScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIDailyReward";
    DailyRewardScreen() : Screen(kPanel) {}
};
