/*
 * Gives static access to the frame clocks and guards the settings that can be changed. Getters and
 * setters go through state(), which picks the storage on each call, so they follow the current
 * engine. The setters alter settings only and do not advance a clock.
 */
#include "platform/core/Time.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace wd {

TimeState& Time::state() {
    // Values set while no engine exists land here and are not copied to an engine by this code.
    static TimeState fallback; // before any engine exists
    return Engine::exists() ? Engine::current().time() : fallback;
}

float Time::deltaTime() { return state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::realDeltaTime() { return state().realDeltaTime; }
double Time::time() { return state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
double Time::realtimeSinceStartup() { return state().realtime; }
double Time::fixedTime() { return state().fixedTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::timeScale() { return state().timeScale; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
int Time::maxFixedStepsPerFrame() { return state().maxFixedStepsPerFrame; }
uint64_t Time::frameCount() { return state().frameCount; }
uint64_t Time::fixedStepCount() { return state().fixedStepCount; }
bool Time::inFixedStep() { return state().inFixedStep; }

void Time::setFixedDeltaTime(float seconds) {
    // The negated comparison also rejects NaN, for which every ordering test is false.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::error("fixed step length must be a positive number");
        return;
    }
    // The floor bounds the step count: 0.00001 becomes 0.0001, at most 10000 steps per game
    // second.
    state().fixedDeltaTime = std::max(seconds, 0.0001f);
}

void Time::setTimeScale(float scale) {
    // Tested before clamping because clamp does not filter out NaN.
    if (!std::isfinite(scale)) {
        Log::error("time scale must be a finite number");
        return;
    }
    state().timeScale = std::clamp(scale, 0.0f, 100.0f);
}

void Time::setMaximumDeltaTime(float seconds) {
    // Unusable values are ignored without a log entry, and the old limit stays.
    if (seconds > 0 && std::isfinite(seconds)) state().maximumDeltaTime = seconds;
}

void Time::setMaxFixedStepsPerFrame(int steps) { state().maxFixedStepsPerFrame = std::max(1, steps); }

} // namespace wd
