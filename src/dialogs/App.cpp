/*
 * Answers click checks through static calls and runs timed UI effects as routines on the live
 * instance. The label counter and the hide and destroy calls check their arguments first, then
 * hand over to a private routine that does the waiting.
 */
#include "dialogs/App.h"

#include "platform/base/Log.h"
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a live instance (tests, early start-up) a process-wide guard keeps the same rule.
ClickGuard& fallbackGuard(int which) {
    // One guard for each class, so App and App2 don't block each other's clicks here either.
    static ClickGuard guards[2];
    return guards[which];
}

} // namespace

bool App::CanClick(const void* button, float delay) {
    App* app = Instance();
    return (app ? app->clicks : fallbackGuard(0)).CanClick(button, delay);
}

bool App2::CanClick(const void* button, float delay) {
    App2* app = Instance();
    return (app ? app->clicks : fallbackGuard(1)).CanClick(button, delay);
}

void App::TweenLabel(TextSetter setText, double from, double to, float duration, NumberFormat format) {
    if (!setText) return;
    if (!format) format = [](double v) { return std::to_string(int64_t(std::trunc(v))); };
    startRoutine(countLabel(std::move(setText), from, to, duration, std::move(format)));
}

wd::Routine App::countLabel(TextSetter setText, double from, double to, float duration, NumberFormat format) {
    constexpr double kStep = 0.02;
    // The small subtraction absorbs float error: 0.1f / 0.02 comes out just above 5 and would
    // otherwise round up to 6 steps. A zero duration still gives one step.
    const int steps = std::max(1, int(std::ceil(double(duration) / kStep - 1e-4)));
    for (int i = 0; i <= steps; ++i) {
        double value = i == steps ? to : from + (to - from) * double(i) / double(steps);
        setText(format(value));
        if (i < steps) co_await wd::realSeconds(kStep);
    }
}

// A null target does nothing at all, so `onDone` isn't called either.
void App::TweenAndHide(wd::GameObject* target, std::function<void()> onDone) {
    if (!target) return;
    startRoutine(playBackAndEnd(target, false, std::move(onDone)));
}

void App::TweenAndDestroy(wd::GameObject* target, std::function<void()> onDone) {
    if (!target) return;
    startRoutine(playBackAndEnd(target, true, std::move(onDone)));
}

wd::Routine App::playBackAndEnd(wd::Ref<wd::GameObject> target, bool destroy, std::function<void()> onDone) {
    float longest = 0;
    for (wd::Tween* tween : target->getComponentsInChildren<wd::Tween>()) {
        // Delay counts too: tweens of 0.1 + 0.3 and 0 + 0.2 seconds make a wait of 0.4.
        longest = std::max(longest, tween->delay + tween->duration);
        tween->playReverse();
    }
    co_await wd::realSeconds(longest);
    // The object may have been destroyed during the wait; `onDone` runs even then.
    if (wd::GameObject* object = target.get()) {
        if (destroy) object->destroy();
        else object->setActive(false);
    }
    if (onDone) onDone();
}
