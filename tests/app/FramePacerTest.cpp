#include "app/FramePacer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Frames are due one period apart from the last deadline, so a loop sleeping a little long or
// short keeps its rate; a loop more than a frame behind starts afresh rather than bursting.
TEST(FramePacer, NextDeadlines) {
    const auto t0 = FramePacer::Clock::time_point{} + 100s;
    const auto period = std::chrono::duration_cast<FramePacer::Clock::duration>(16.667ms);
    struct Case {
        FramePacer::Clock::duration now; // relative to the frame due at t0
        FramePacer::Clock::duration expected;
    } cases[] = {
        {-5ms, period}, // early: sleeps, the next is a period after this one
        {0ms, period},  // on time
        {3ms, period},  // woke a little late: the rate holds
        {16ms, period}, // late but within a frame: still on the grid
        {40ms, 40ms},   // two frames behind: count again from now
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::following(t0, t0 + c.now, period) - t0, c.expected) << (c.now / 1ms) << " ms";
}

// With vsync the display paces the loop only while its presents really wait: once presents keep
// returning at once (a virtual display, a driver that ignores vsync) the pacer holds the loop to
// its rate, and a present that waits again hands the pacing back.
TEST(FramePacer, PresentsThatDoNotWaitArePacedByThePacer) {
    using Clock = FramePacer::Clock;
    FramePacer pacer(500); // 2 ms frames keep the test short
    const auto period = std::chrono::duration_cast<Clock::duration>(2ms);
    for (int i = 0; i < FramePacer::kQuickPresents; ++i) {
        EXPECT_FALSE(pacer.pacingPresents()) << i;
        pacer.presented(0ms);
    }
    EXPECT_TRUE(pacer.pacingPresents());
    const auto start = Clock::now();
    for (int i = 0; i < 10; ++i) pacer.presented(0ms);
    EXPECT_GE(Clock::now() - start, 9 * period) << "ten quick presents take about ten frames";
    pacer.presented(period); // this one waited for the display
    EXPECT_FALSE(pacer.pacingPresents());
    EXPECT_EQ(pacer.lastSleep(), Clock::duration(0));
}
