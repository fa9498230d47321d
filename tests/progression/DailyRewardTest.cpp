/*
 * Checks the once-a-day reward against the record the profile keeps, a date and an order as in
 * 2027:1:4:0. Opening the menu runs CheckDaily, which compares that record with the clock's day,
 * fills claimToday, checkOrder and checkCoin, and adds a spin on a new day. Collect then pays the
 * coins and stores the new record, so a later check or another open screen sees the day as used.
 */
#include "ProfileFixture.h"

#include "progression/DailyReward.h"
#include "platform/store/PreferenceStore.h"

namespace {

class DailyRewardTest : public wdtest::ProfileFixture {
protected:
    // The menu opening on the clock's day: a fresh check, as each menu scene makes one.
    DailyReward openMenu() {
        DailyReward daily;
        daily.CheckDaily(*profile, clock.today());
        return daily;
    }
    SimulatedClock clock{{2027, 1, 4}};
};

} // namespace

TEST_F(DailyRewardTest, AFreshProfileIsOfferedTheFirstAmountAndASpin) {
    DailyReward daily = openMenu();
    EXPECT_TRUE(daily.claimToday);
    EXPECT_EQ(daily.checkOrder, 0);
    EXPECT_EQ(daily.checkCoin, daily.listReward[0]);
    EXPECT_EQ(profile->Spin(), 1);
}

TEST_F(DailyRewardTest, TheCycleGoesOnAfterGapsAndWrapsAfterTheSeventhDay) {
    const struct {
        const char* stored;
        int offered;
    } cases[] = {
        {"2027:1:3:0", 1},   // yesterday's first
        {"2026:12:30:2", 3}, // collected days ago: the next, not the first
        {"2027:1:3:6", 0},   // the seventh wraps
        {"2027:1:3:9", 0},   // out of the cycle
        {"garbage", 0},      // damaged: starts again rather than locking the reward
        {"2027:1:x:3", 0},
    };
    // The last number is the order last collected, counted from 0: 2 offers 3, and 6 goes back to
    // 0. The age of the date does not change that.
    for (const auto& c : cases) {
        profile->setDailyReward(c.stored);
        DailyReward daily = openMenu();
        EXPECT_TRUE(daily.claimToday) << c.stored;
        EXPECT_EQ(daily.checkOrder, c.offered) << c.stored;
    }
}

TEST_F(DailyRewardTest, ADayPaysOnceHoweverOftenTheMenuOpensOrTheButtonIsTapped) {
    DailyReward first = openMenu();
    DailyReward second = openMenu(); // back from a run before collecting
    EXPECT_EQ(profile->Spin(), 1) << "one spin a new day, not one per menu";
    EXPECT_EQ(first.Collect(*profile, clock.today(), 1, "daily_reward"), 100);
    EXPECT_EQ(first.Collect(*profile, clock.today(), 1, "daily_reward"), 0) << "a second tap before the screen goes";
    // This object was filled before the payment, so its own fields are out of date. The refusal
    // has to come from the record in the profile.
    EXPECT_EQ(second.Collect(*profile, clock.today(), 2, "daily_reward_x2"), 0) << "an older screen finds it collected";
    EXPECT_EQ(profile->Coin(), 100);
    EXPECT_EQ(profile->DailyReward(), "2027:1:4:0");
    EXPECT_FALSE(openMenu().claimToday);

    clock.nextDay();
    DailyReward next = openMenu();
    EXPECT_EQ(profile->Spin(), 2);
    EXPECT_EQ(next.checkOrder, 1);
    // The third argument multiplies the amount: order 1 at 2 pays twice listReward[1].
    EXPECT_EQ(next.Collect(*profile, clock.today(), 2, "daily_reward_x2"), 2 * next.listReward[1]);
    EXPECT_EQ(profile->Coin(), 100 + 2 * next.listReward[1]);
}

TEST_F(DailyRewardTest, AClockPutBackOffersNothing) {
    profile->setDailyReward("2027:1:9:3");
    // The record is dated the 9th and the clock stands on the 4th. A later date counts as no new
    // day, so there is no spin either.
    EXPECT_FALSE(openMenu().claimToday);
    EXPECT_EQ(profile->Spin(), 0);
}

TEST_F(DailyRewardTest, ACollectionTheStoreRefusesPaysNothingAndStaysOffered) {
    DailyReward daily = openMenu();
    wd::PreferenceStore::setCurrent(nullptr);
    EXPECT_EQ(daily.Collect(*profile, clock.today(), 1, "daily_reward"), 0);
    wd::PreferenceStore::setCurrent(store.get());
    // A failed save must leave claimToday set, or the retry below on the same object would pay
    // nothing.
    EXPECT_TRUE(daily.claimToday);
    EXPECT_EQ(profile->Coin(), 0);
    EXPECT_EQ(daily.Collect(*profile, clock.today(), 1, "daily_reward"), 100);
}
