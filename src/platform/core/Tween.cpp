/*
 * Moves a factor between 0 and 1 on each update and hands its eased value to apply. play sets the
 * direction and restarts the delay but leaves the factor, so a tween turned round midway goes on
 * from where it stands.
 */
#include "platform/core/Tween.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace wd {

void Tween::play(bool forward) {
    forward_ = forward;
    delayLeft_ = delay;
    if (enabled()) return;
    setEnabled(true);
}

void Tween::onEnable() { delayLeft_ = delay; }

// A tween is usually set up right after it is added (and enabled): its first play honours the delay set then.
void Tween::start() { delayLeft_ = delay; }

void Tween::resetToBeginning() { sample(forward_ ? 0.0f : 1.0f); }

void Tween::sample(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    apply(easing ? easing(factor_) : factor_);
}

void Tween::update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the delay is played: with 0.1 left and a dt of 0.25, the tween moves by
        // 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float step = duration > 0 ? dt / duration : 1.0f;
    float next = factor_ + (forward_ ? step : -step);
    bool finished = false;
    switch (style) {
    case Style::Once:
        if (next >= 1.0f || next <= 0.0f) {
            next = std::clamp(next, 0.0f, 1.0f);
            finished = true;
        }
        break;
    case Style::Loop:
        if (next > 1.0f) next -= 1.0f;
        if (next < 0.0f) next += 1.0f;
        break;
    case Style::PingPong:
        if (next > 1.0f) {
            // Overshoot is mirrored: 1.2 becomes 0.8, heading back.
            next = 2.0f - next;
            forward_ = false;
        }
        if (next < 0.0f) {
            next = -next;
            forward_ = true;
        }
        break;
    }
    sample(next);
    if (finished) {
        // Disabled before the handlers run, so one that calls play again is not switched off
        // afterwards.
        setEnabled(false);
        onFinished.invoke();
    }
}

} // namespace wd
