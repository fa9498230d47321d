/*
 * Plays the daily gift and the prize wheel on the real menu, with a test clock for days and
 * countdowns and a frame stepper for animations and advertisements. The two kinds of time are
 * moved separately: frames let coins land and the wheel stop, while the clock brings a new day or
 * the next free spin. The balance is compared after taps, advertisements and scene changes, so a
 * reward paid twice or lost would show in the sums.
 */
#include "MenuFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "services/HouseAds.h"
#include "services/VorelBridge.h"
#include "ui/ScreenStack.h"
#include "ui/UIDailyReward.h"
#include "ui/UIMenu.h"
#include "ui/UISpin.h"

using wdtest::MenuFixture;

namespace {

class DailyRewardAndSpinTest : public MenuFixture {
protected:
    // Panels are looked up through the stack on each call, because the tests load the menu again
    // and a kept reference could outlive its panel.
    ScreenStack& ui() { return *ScreenStack::gInstance(); }
    PlayerPersistentData& profile() { return *PlayerPersistentData::gInstance(); }
    UIDailyReward& daily() { return *ui().panelAs<UIDailyReward>(DailyRewardScreen::kPanel); }
    UISpin& spin() { return *ui().panelAs<UISpin>(SpinScreen::kPanel); }
    HouseAds& ads() { return *VorelBridge::instance()->ads(); }
    // The menu opened on a new day (the gift of the day before collected).
    void openOnANewDay() {
        // The day has to change before the menu opens, since it is the opening that offers the
        // gift.
        clock.nextDay();
        open(scenes::kMenu);
    }
    // A failed ASSERT leaves this helper but not the test that called it; the balance checks in
    // the caller then fail as well.
    void watchTheAdToTheEnd() {
        ASSERT_TRUE(ads().isShowing());
        frames->stepUntil([&] { return !ads().isShowing(); }, 60 * 10);
        frames->step(1); // the reward is paid in the frame after the advertisement closed
    }
    void openSpin() {
        open(scenes::kMenu);
        ui().open(std::make_unique<SpinScreen>());
        frames->step(2);
    }
    // A missing label gives a text of its own, so a comparison fails with a readable message
    // instead of following an empty reference.
    std::string label(wd::Ref<wd::Label>& l) { return l ? l->text() : "(none)"; }
};

} // namespace

TEST_F(DailyRewardAndSpinTest, ANewDayOpensTheGiftWhichPaysOnceAndGoesBackToTheMenu) {
    openOnANewDay();
    ASSERT_EQ(ui().topName(), DailyRewardScreen::kPanel);
    // The order counts from 0: index 1 is today, the second day, and index 2 is therefore labelled
    // "Day 3".
    EXPECT_EQ(daily().rules.checkOrder, 1);
    EXPECT_EQ(label(daily().listLoginItem[1].dayLabel), "Today");
    EXPECT_EQ(label(daily().listLoginItem[2].dayLabel), "Day 3");
    EXPECT_EQ(profile().Spin(), 1) << "a spin with the new day";
    const int64_t gift = daily().rules.checkCoin;

    ASSERT_TRUE(driver->click("MenuUI/Screens/UIDailyReward/Panel/Collect"));
    // Taps while the coins fly, on the button and on a day's tile, pay nothing more.
    daily().CollectReward();
    ASSERT_TRUE(driver->click("MenuUI/Screens/UIDailyReward/Panel/Day2"));
    // The balance is read before the 2.5 seconds of flying coins: payment comes with the tap, and
    // the animation only delays the way back to the menu.
    EXPECT_EQ(profile().Coin(), gift);
    EXPECT_FALSE(daily().collectButton->interactable());
    frames->advanceSeconds(2.5);
    EXPECT_EQ(ui().topName(), MainMenuScreen::kPanel) << "back to the menu once the coins landed";

    open(scenes::kMenu); // the same day again, back from a run
    EXPECT_EQ(ui().topName(), MainMenuScreen::kPanel);
    EXPECT_EQ(profile().Spin(), 1) << "no second spin the same day";
    EXPECT_EQ(profile().Coin(), gift);
}

TEST_F(DailyRewardAndSpinTest, TheDoubleGiftIsPaidWhenTheAdEndsEvenWithTheMenuGone) {
    openOnANewDay();
    const int64_t gift = daily().rules.checkCoin;
    daily().CollectX2Reward();
    watchTheAdToTheEnd();
    EXPECT_EQ(profile().Coin(), 2 * gift);
    frames->advanceSeconds(2.5);
    EXPECT_EQ(ui().topName(), MainMenuScreen::kPanel);

    // The next day: the menu goes (a level opened) while the advertisement plays.
    openOnANewDay();
    // Read while the panel still exists; the scene loaded below takes the menu away.
    const int64_t next = daily().rules.checkCoin;
    daily().CollectX2Reward();
    engine->scenes().loadScene(scenes::kGameplay);
    frames->step(2);
    watchTheAdToTheEnd();
    // Both doubled gifts add up: with gifts of 50 and 70, say, the balance is 100 + 140 = 240.
    EXPECT_EQ(profile().Coin(), 2 * gift + 2 * next);
}

TEST_F(DailyRewardAndSpinTest, AFreeSpinTurnsTheWheelOntoThePrizeItPaysThenTheClockCounts) {
    openSpin();
    ASSERT_EQ(ui().topName(), SpinScreen::kPanel);
    EXPECT_EQ(label(spin().timeLabel), "Now");
    EXPECT_FALSE(spin().spinButton->interactable()) << "no spin held";
    const int64_t before = profile().Coin();
    ASSERT_TRUE(driver->click("MenuUI/Screens/UISpin/Panel/FreeSpin"));
    ASSERT_TRUE(spin().wheel.spinning);
    frames->step(10);
    // 06:40 is 6 * 60 + 40 = 400 seconds. Further down the clock moves 300 seconds, which leaves
    // the button disabled, then 100 more, which makes exactly 400 and frees it.
    EXPECT_EQ(label(spin().timeLabel), "06:40");
    EXPECT_FALSE(spin().freeButton->interactable());
    // Both ways out are tried while the wheel turns, the key and the button.
    driver->tapKey(wd::Key::Escape);
    ASSERT_TRUE(driver->click("MenuUI/Screens/UISpin/Panel/Back"));
    EXPECT_EQ(ui().topName(), SpinScreen::kPanel) << "the turning wheel keeps the screen";
    frames->stepUntil([&] { return !spin().wheel.spinning; }, 60 * 20);
    const int slot = spin().wheel.slot;
    EXPECT_EQ(spin().wheel.SlotUnderPointer(), slot) << "it stops on the prize it pays";
    EXPECT_TRUE(spin().prizePopup->activeSelf());
    // The test does not fix the slot, so each sign has its check: a positive amount is paid in
    // coins (50 turns 200 into 250), zero pays nothing, and a negative one marks a prize that is
    // named in lastPrize instead.
    const int amount = spin().wheel.prizeAmount[size_t(slot)];
    if (amount > 0) EXPECT_EQ(profile().Coin(), before + amount);
    if (amount == 0) EXPECT_EQ(profile().Coin(), before);
    if (amount < 0) EXPECT_FALSE(spin().lastPrize.empty());
    ASSERT_TRUE(driver->click("MenuUI/Screens/UISpin/Panel/PrizePopup/Card/PrizeOk"));
    EXPECT_FALSE(spin().prizePopup->activeSelf());

    // The clock outlives the screen: back to the menu and in again, it still counts.
    ui().back();
    clock.advanceSeconds(300);
    ui().open(std::make_unique<SpinScreen>());
    frames->step(8);
    EXPECT_FALSE(spin().freeButton->interactable());
    clock.advanceSeconds(100);
    frames->step(8);
    EXPECT_EQ(label(spin().timeLabel), "Now");
    EXPECT_TRUE(spin().freeButton->interactable());
}

TEST_F(DailyRewardAndSpinTest, HeldSpinsAndAdvertisementsSpinTheWheel) {
    // Stored before the menu opens. The clock is not moved here, so no spin for a new day joins it
    // and the label shows exactly 1.
    wd::Prefs::setInt("Spin", 1);
    openSpin();
    EXPECT_EQ(label(spin().spinsLabel), "Spins left: 1");
    ASSERT_TRUE(driver->click("MenuUI/Screens/UISpin/Panel/SpinButton"));
    EXPECT_TRUE(spin().wheel.spinning);
    // The held spin is taken when the wheel starts, not when it stops.
    EXPECT_EQ(label(spin().spinsLabel), "Spins left: 0");
    frames->stepUntil([&] { return !spin().wheel.spinning; }, 60 * 20);
    spin().HidePanelPrize();

    frames->advanceSeconds(1.5); // the next advertisement loads
    // No held spin is left, so only the advertisement can set the wheel going.
    spin().WatchVideoFreeSpin();
    watchTheAdToTheEnd();
    EXPECT_TRUE(spin().wheel.spinning) << "watched to the end: a spin";
    frames->stepUntil([&] { return !spin().wheel.spinning; }, 60 * 20);
    spin().HidePanelPrize();

    frames->advanceSeconds(1.5);
    spin().WatchVideoFreeSpin();
    ads().skip();
    EXPECT_FALSE(spin().wheel.spinning) << "skipped: nothing";
    // The advertisement's spin went straight to the wheel: none was added to the held ones.
    EXPECT_EQ(profile().Spin(), 0);
}
