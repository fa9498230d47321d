/*
 * Plays the tweens on its own object as a set, each given the same duration, and can call back
 * when that time is over. The callback runs off a separate timer of that length; the tweens are
 * not asked whether they have finished.
 */
#include "dialogs/ActiveTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/TweenGroup.h"

void ActiveTween::onEnable() {
    if (isPlayOnEnable) PlayForward();
}

void ActiveTween::PlayForward(std::function<void()> onDone) { play(true, std::move(onDone)); }
void ActiveTween::PlayReverse(std::function<void()> onDone) { play(false, std::move(onDone)); }

void ActiveTween::play(bool forward, std::function<void()> onDone) {
    bool any = false;
    for (wd::Tween* t : gameObject().getComponents<wd::Tween>()) {
        t->duration = time;
        t->play(forward);
        t->resetToBeginning();
        any = true;
    }
    if (onDone) {
        // With no tween, or on an inactive object, the callback runs at once, before this returns.
        if (any && gameObject().activeInHierarchy()) startRoutine(callLater(time, std::move(onDone)));
        else onDone();
    }
}

wd::Routine ActiveTween::callLater(float seconds, std::function<void()> onDone) {
    co_await wd::realSeconds(seconds);
    onDone();
}

void ActiveTweenWhenEnable::onEnable() { wd::playTweens(&gameObject(), true, tweenGroup, true); }
