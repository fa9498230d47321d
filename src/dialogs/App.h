#pragma once
#include "dialogs/ClickGuard.h"
#include "common/Singleton.h"

#include <functional>
#include <string>

// Process-wide helpers of the UI: the main click guard, counting labels and hiding objects after
// their show tweens have played backwards.
class App : public GameSingleton<App> {
public:
    using TextSetter = std::function<void(const std::string&)>;
    using NumberFormat = std::function<std::string(double)>;

    static bool CanClick(const void* button, float delay);

    // Counts a label's number from `from` to `to` over `duration` seconds of real time, one step
    // every 0.02 s; the last step shows `to` exactly. Without a format the number shows truncated.
    void TweenLabel(TextSetter setText, double from, double to, float duration, NumberFormat format = {});
    // Plays the object's tweens backwards, then deactivates it (TweenAndHide) or destroys it
    // (TweenAndDestroy) once the longest has had its time in real time; `onDone` runs after that.
    void TweenAndHide(wd::GameObject* target, std::function<void()> onDone = {});
    void TweenAndDestroy(wd::GameObject* target, std::function<void()> onDone = {});

    ClickGuard clicks;

private:
    wd::Routine countLabel(TextSetter setText, double from, double to, float duration, NumberFormat format);
    wd::Routine playBackAndEnd(wd::Ref<wd::GameObject> target, bool destroy, std::function<void()> onDone);
};

// A second, independent click guard with the same rule.
class App2 : public GameSingleton<App2> {
public:
    static bool CanClick(const void* button, float delay);
    ClickGuard clicks;
};
