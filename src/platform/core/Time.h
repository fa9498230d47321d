#pragma once
#include <cstdint>

namespace wd {

// The clocks of the frame loop. One set per engine; read through the static accessors of Time.
struct TimeState {
    double realtime = 0;     // wall-clock seconds of the loop since start (virtual in headless runs)
    double time = 0;         // game seconds: scaled by timeScale
    double unscaledTime = 0; // frame seconds without scaling
    double fixedTime = 0;    // game seconds at the last fixed step
    float deltaTime = 0;     // of this frame, scaled (the fixed step length inside fixed steps)
    float unscaledDeltaTime = 0;
    float realDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f; // a long frame counts as at most this much game time
    int maxFixedStepsPerFrame = 8;
    double accumulator = 0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    uint64_t endOfFrameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float realDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static double fixedTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds); // must be positive; takes effect at the next step
    static float timeScale();
    static void setTimeScale(float scale); // clamped to [0, 100]
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static int maxFixedStepsPerFrame();
    static void setMaxFixedStepsPerFrame(int steps);
    static uint64_t frameCount();
    static uint64_t fixedStepCount();
    static bool inFixedStep();
    static TimeState& state();
};

} // namespace wd
