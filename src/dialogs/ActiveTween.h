#pragma once
#include "platform/core/Component.h"

#include <functional>

// Plays the tweens of its object forwards, over `time` seconds, whenever the object is shown; a
// screen plays them backwards before it hides (GameUIOld::TweenAndHide).
class ActiveTween : public wd::Component {
public:
    bool isPlayOnEnable = true;
    bool isPlayOnDisable = true;
    float time = 0.4f;

    void PlayForward(std::function<void()> onDone = {});
    void PlayReverse(std::function<void()> onDone = {});
    void onEnable() override;

private:
    void play(bool forward, std::function<void()> onDone);
    wd::Routine callLater(float seconds, std::function<void()> onDone);
};

// Restarts and plays forwards, each time its object is shown, the tweens under it of its group.
class ActiveTweenWhenEnable : public wd::Component {
public:
    float tweenGroup = 0;
    void onEnable() override;
};
