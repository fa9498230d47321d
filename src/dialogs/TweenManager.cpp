/*
 * Starts a group of tweens together and uses a single routine to wait for the longest. Play
 * restarts both the tweens and the wait, while StopPlay cancels the wait. The group is looked up
 * afresh on each call.
 */
#include "dialogs/TweenManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

std::vector<wd::Tween*> TweenManager::tweeners() const {
    wd::GameObject* root = tweenTargets ? tweenTargets.get() : &gameObject();
    std::vector<wd::Tween*> out;
    for (wd::Tween* t : root->getComponentsInChildren<wd::Tween>(true))
        if (std::fabs(t->tweenGroup - tweenGroup) <= 0.01f) out.push_back(t);
    return out;
}

void TweenManager::SetActive(bool active) {
    for (wd::Tween* t : tweeners()) t->gameObject().setActive(active);
}

void TweenManager::Play(std::function<void()> onFinish) {
    onFinish_ = std::move(onFinish);
    float duration = 0;
    for (wd::Tween* t : tweeners()) {
        t->gameObject().setActive(true);
        t->play(true);
        t->resetToBeginning();
        // A delay of 0.2 with a duration of 0.5 outlasts 0 with 0.6, so the wait is 0.7.
        duration = std::max(duration, t->delay + t->duration);
    }
    // An earlier wait left running would end this play too soon and call the new callback.
    if (finish_) stopRoutine(finish_);
    animating = true;
    finish_ = startRoutine(finishLater(duration));
}

wd::Routine TweenManager::finishLater(float seconds) {
    co_await wd::realSeconds(seconds);
    finish_ = 0;
    if (stopAction == StopAction::Disable) SetActive(false);
    animating = false;
    // Calls a copy, since the callback may call Play and replace `onFinish_`.
    if (auto done = onFinish_) done();
}

void TweenManager::StopPlay() {
    for (wd::Tween* t : tweeners()) {
        t->gameObject().setActive(true);
        t->sample(t->forward() ? 1.0f : 0.0f);
        t->setEnabled(false);
    }
    animating = false;
    if (finish_) stopRoutine(finish_);
    finish_ = 0;
}
