#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <vector>

namespace wd {
class Tween;
}

// Plays one group of UI tweens (those under `tweenTargets` whose tween group is `tweenGroup`) as
// a unit and reports, in real time, when the longest of them has finished.
class TweenManager : public wd::Component {
public:
    enum class StopAction { Nothing = 0, Disable = 1 };

    wd::Ref<wd::GameObject> tweenTargets; // its own object when unset
    float tweenGroup = 0;
    StopAction stopAction = StopAction::Nothing;
    bool animating = false;

    // The tweens of the group, found now.
    std::vector<wd::Tween*> tweeners() const;

    void Play(std::function<void()> onFinish = {});
    // Every tween of the group at its end; the finish callback of a running play never runs.
    void StopPlay();
    void SetActive(bool active);

private:
    wd::Routine finishLater(float seconds);
    std::function<void()> onFinish_;
    wd::RoutineHandle finish_ = 0;
};
