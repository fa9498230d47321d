/*
 * Runs the splash: one component loads the next scene behind the logo, the other animates the logo
 * by elapsed time. They meet in `logoDone`, which holds the loaded scene back until LoadScene sets
 * it, so `onDone` has to lead there.
 */
#include "ui/LoadNextScene.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void LoadNextScene::start() { startRoutine(load()); }

wd::Routine LoadNextScene::load() {
    co_await wd::nextFrame();
    auto op = wd::Engine::current().scenes().loadSceneAsync(nextScene);
    if (!op) co_return;
    // Set before the first wait, so a quick load cannot take over while the logo still plays.
    op->allowActivation = false;
    float logged = -1;
    while (!op->isDone()) {
        if (op->progress() != logged) {
            logged = op->progress();
            char text[32];
            std::snprintf(text, sizeof text, "Pro :%.2f", double(logged));
            wd::Log::debug(text);
        }
        if (op->progress() >= 0.9f && logoDone) op->allowActivation = true;
        co_await wd::nextFrame();
    }
}

void LogoAnimation::update() {
    // A long frame counts as 0.1 s at most, so a stall does not skip the animation.
    elapsed_ += float(std::min(wd::Time::realDeltaTime(), 0.1f));
    const float t = elapsed_;
    if (wd::GameObject* o = title.get()) {
        // 0 – 0.25 s: falls in from large; 0.25 – 0.4 s: the hit's shake; then still.
        const float in = std::clamp(t / 0.25f, 0.0f, 1.0f);
        const float eased = 1 - (1 - in) * (1 - in) * (1 - in);
        // Goes from 1.7 to 1, slowing towards the end: halfway through the fall `eased` is 0.875
        // and the scale about 1.09.
        const float scale = 1.7f - 0.7f * eased;
        o->transform().setLocalScale({scale, scale, 1});
        const float shake = t > 0.25f && t < 0.4f ? std::sin((t - 0.25f) * 120.0f) * 10.0f * (0.4f - t) / 0.15f : 0.0f;
        o->transform().setLocalPosition({shake, 30, 0});
        if (auto* w = o->getComponent<wd::Widget>()) w->setAlpha(eased);
    }
    if (wd::GameObject* o = tagLine.get())
        if (auto* w = o->getComponent<wd::Widget>()) w->setAlpha(std::clamp((t - 0.25f) / 0.2f, 0.0f, 1.0f));
    // `done_` keeps `onDone` to a single call, as later updates still pass the time test.
    if (!done_ && t >= kSeconds) {
        done_ = true;
        if (onDone) onDone();
    }
}
