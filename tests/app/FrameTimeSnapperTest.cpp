#include "app/FrameTimeSnapper.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Physics steps each frame takes when the engine is given these frame times.
std::vector<int> stepsPerFrame(const std::vector<double>& frameTimes) {
    wd::Engine engine;
    wd::Time::setFixedDeltaTime(1.0f / 60.0f);
    std::vector<int> steps;
    for (double dt : frameTimes) {
        const uint64_t before = wd::Time::fixedStepCount();
        engine.runFrame(dt);
        steps.push_back(int(wd::Time::fixedStepCount() - before));
    }
    return steps;
}

// A 60 Hz display's frames as a loop measures them: never exactly 16.667 ms.
const std::vector<double> kWobbly60 = {0.0162, 0.0171, 0.0164, 0.0170, 0.0163, 0.0169, 0.0166, 0.0168,
                                       0.0162, 0.0172, 0.0165, 0.0168, 0.0164, 0.0170, 0.0163, 0.0169};

} // namespace

TEST(FrameTimeSnapper, AWobbly60HzLoopStepsThePhysicsOnceEveryFrame) {
    const std::vector<int> raw = stepsPerFrame(kWobbly60);
    EXPECT_NE(std::count(raw.begin(), raw.end(), 1), long(raw.size())) << "unsnapped: frames with no step or two";

    FrameTimeSnapper snapper;
    std::vector<double> snapped;
    double measured = 0, given = 0;
    for (double dt : kWobbly60) {
        snapped.push_back(snapper.next(dt));
        measured += dt;
        given += snapped.back();
        EXPECT_LE(std::fabs(measured - given), 0.001) << "game time keeps to the clock";
    }
    for (int n : stepsPerFrame(snapped)) EXPECT_EQ(n, 1);
}

TEST(FrameTimeSnapper, FramesAwayFromTheRhythmPassAsMeasured) {
    struct Case {
        double period, measured, expected;
    } cases[] = {
        {1 / 60.0, 0.0334, 2 / 60.0},   // a dropped frame: two periods
        {1 / 60.0, 0.0250, 0.0250},     // a hitch between periods: as measured
        {1 / 60.0, 0.0040, 0.0040},     // far faster than the display: as measured
        {1 / 120.0, 0.0081, 1 / 120.0}, // a 120 Hz display
        {1 / 60.0, -1.0, 0.0},          // a clock that went back gives nothing
    };
    for (const Case& c : cases) {
        FrameTimeSnapper snapper(c.period);
        EXPECT_NEAR(snapper.next(c.measured), c.expected, 1e-12) << c.period << " " << c.measured;
    }
}

TEST(FrameTimeSnapper, ASlightlySlowDisplayPaysBackWhatItCarried) {
    // 59 Hz: each frame a little longer than 1/60 s; the carried time grows until a frame is given
    // it all, and never by more than the tolerance.
    FrameTimeSnapper snapper(1 / 60.0);
    double measured = 0, given = 0;
    bool paid = false;
    for (int i = 0; i < 60; ++i) {
        const double dt = snapper.next(1 / 59.0);
        paid |= std::fabs(dt - 1 / 60.0) > 1e-9;
        measured += 1 / 59.0;
        given += dt;
        EXPECT_LE(std::fabs(snapper.carried()), 0.001);
    }
    EXPECT_TRUE(paid);
    EXPECT_NEAR(measured, given, 0.001);
}
