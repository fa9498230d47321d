/*
 * Checks the prize wheel in three parts: mapping a draw to a slot, turning until the wheel rests
 * on that slot, and paying the prize or spending a spin through the profile. Wheels are seeded or
 * given small tables to keep results predictable, and free-spin times are passed in as plain
 * seconds.
 */
#include "ProfileFixture.h"

#include "progression/GameClock.h"
#include "progression/SpinWheel.h"

#include <set>

namespace {

using SpinWheelTest = wdtest::ProfileFixture;

// Turns the wheel at the physics step until it stops; the steps it took.
int turnToTheEnd(SpinWheel& wheel) {
    // The call that reports the stop is not counted, and the cap of 100000 keeps a wheel that
    // fails to stop from hanging the run.
    int steps = 0;
    while (!wheel.Step(0.02f) && steps < 100000) ++steps;
    return steps;
}

} // namespace

TEST(SpinWheelDraw, EachDrawFallsInItsSlotAndNoneBelowTheFirst) {
    SpinWheel wheel;
    // Each entry is the lowest draw of its slot, which runs up to the next entry: 39 is still slot
    // 0, and 40 is slot 1.
    wheel.prizeSeed = {0, 40, 70, 90};
    wheel.prizeAmount = {10, 20, 30, 40};
    const struct { int draw, slot; } cases[] = {{0, 0}, {39, 0}, {40, 1}, {69, 1}, {70, 2}, {89, 2}, {90, 3}, {99, 3}};
    for (const auto& c : cases) EXPECT_EQ(wheel.SlotFor(c.draw), c.slot) << c.draw;
    wheel.prizeSeed = {10, 40, 70, 90}; // a table that does not start at 0
    EXPECT_EQ(wheel.SlotFor(3), 0);
}

TEST(SpinWheelTurn, TheWheelStopsOnTheSlotItDrewAndRefusesASecondSpin) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SpinWheel wheel(seed);
        // Varies the starting angle with the seed, so landing correctly cannot depend on starting
        // from zero.
        wheel.angle = float(seed * 37 % 360);
        ASSERT_TRUE(wheel.StartSpin());
        EXPECT_FALSE(wheel.StartSpin()) << "one spin at a time";
        const int steps = turnToTheEnd(wheel);
        EXPECT_FALSE(wheel.spinning);
        EXPECT_EQ(wheel.SlotUnderPointer(), wheel.slot) << "seed " << seed;
        // At 0.02 seconds a step, the bounds mean more than 3 and less than 12 seconds.
        EXPECT_GT(steps, 150) << "several seconds of turning";
        EXPECT_LT(steps, 600);
        seen.insert(wheel.slot);
    }
    EXPECT_GT(seen.size(), 4u) << "the draws reach many slots";
}

TEST_F(SpinWheelTest, PrizesArePaidThroughTheWallet) {
    SpinWheel wheel(7);
    // An amount of -1 marks the slot that pays an item from the list passed in.
    wheel.prizeAmount = {0, 250, -1};
    wheel.prizeSeed = {0, 30, 60};
    EXPECT_EQ(wheel.TakePrize(*profile, 0, {}).coins, 0);
    EXPECT_EQ(profile->Coin(), 0);
    EXPECT_EQ(wheel.TakePrize(*profile, 1, {}).coins, 250);
    const SpinWheel::Prize doll = wheel.TakePrize(*profile, 2, {"DOLL3"});
    EXPECT_EQ(doll.item, "DOLL3");
    EXPECT_TRUE(profile->hasShopItem("DOLL3", 3));
    const SpinWheel::Prize allOwned = wheel.TakePrize(*profile, 2, {});
    EXPECT_EQ(allOwned.coins, 5000) << "every doll owned pays coins instead";
    // 250 from slot 1 plus the 5000 paid for the empty list.
    EXPECT_EQ(profile->Coin(), 5250);
}

TEST_F(SpinWheelTest, HeldSpinsAreSpentOneASpin) {
    SpinWheel wheel(3);
    EXPECT_FALSE(wheel.SpinNormal(*profile)) << "no spin held";
    EXPECT_FALSE(wheel.spinning);
    profile->setSpin(2);
    EXPECT_TRUE(wheel.SpinNormal(*profile));
    EXPECT_FALSE(wheel.SpinNormal(*profile)) << "not while turning";
    // Only the accepted spin is charged; the refused one leaves the count alone.
    EXPECT_EQ(profile->Spin(), 1);
}

TEST_F(SpinWheelTest, TheFreeSpinClockCountsOnAcrossScreensAndRestarts) {
    SimulatedClock clock;
    {
        SpinWheel screen;
        EXPECT_EQ(screen.FreeSpinSecondsLeft(clock.secondsNow()), 0) << "a new player's first is free";
        ASSERT_TRUE(screen.FreeSpinNow(clock.secondsNow()));
        turnToTheEnd(screen);
        EXPECT_FALSE(screen.FreeSpinNow(clock.secondsNow()));
    }
    clock.advanceSeconds(399);
    SpinWheel reopened; // a new screen (or a new start of the game) on the same store
    // The free spin returns after 400 seconds, so 399 leaves 1.
    EXPECT_EQ(reopened.FreeSpinSecondsLeft(clock.secondsNow()), 1);
    EXPECT_FALSE(reopened.FreeSpinNow(clock.secondsNow()));
    clock.advanceSeconds(1);
    EXPECT_TRUE(reopened.FreeSpinNow(clock.secondsNow()));
    clock.advanceSeconds(-10000); // the clock put back
    // Uncapped, the wait would be 10400 seconds. The limit keeps a clock set back from locking the
    // player out for longer than one full interval.
    EXPECT_EQ(reopened.FreeSpinSecondsLeft(clock.secondsNow()), 400);
}
