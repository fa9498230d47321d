/*
 * Checks the two clocks whose time can be set: one takes its day from text and reports whether it
 * accepted it, the other moves on by whole days.
 */
#include "progression/GameClock.h"

#include <gtest/gtest.h>

TEST(ShiftedClock, TakesADayOrADayAndTimeAndRefusesTheRest) {
    const struct {
        const char* when;
        bool taken;
        LocalDate today;
    } cases[] = {
        {"2027-01-05", true, {2027, 1, 5}},
        {"2027-01-05T09:30:00", true, {2027, 1, 5}},
        {"2028-02-29T23:59:59", true, {2028, 2, 29}},
        {"", false, {}},
        {"tomorrow", false, {}},
        {"2027-13-01", false, {}},
        {"2027-01-05T9", false, {}},
        {"2027-01-05 trailing", false, {}},
    };
    for (const auto& c : cases) {
        // A new clock for each case, so a refused text cannot pass on the day of the case before.
        ShiftedClock clock;
        EXPECT_EQ(clock.setTo(c.when), c.taken) << c.when;
        if (c.taken) EXPECT_EQ(clock.today(), c.today) << c.when;
    }
}

TEST(SimulatedClock, TheNextDayCrossesMonthsAndYears) {
    SimulatedClock clock({2026, 12, 31}, 1000);
    clock.nextDay();
    EXPECT_EQ(clock.today(), (LocalDate{2027, 1, 1}));
    EXPECT_EQ(clock.secondsNow(), 1000 + 24 * 3600);
    // 2028 is a leap year, so the 28th is followed by the 29th and not by 1 March.
    clock.setToday({2028, 2, 28});
    clock.nextDay();
    EXPECT_EQ(clock.today(), (LocalDate{2028, 2, 29}));
}
