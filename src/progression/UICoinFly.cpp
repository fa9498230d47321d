/*
 * Plays one coin's whole flight as a timed sequence: a random wait, a short burst, the flight to
 * the target, then the landing calls and its own destruction. Fly() only starts sequence(), which
 * starts moveOver() for each leg and waits beside it by the clock rather than for its end. All the
 * waits use real time and the movement uses unscaled time.
 */
#include "progression/UICoinFly.h"

#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace {
// Moves `t` from `from` to `to` (local positions) over `seconds` of unscaled time, turning it.
wd::Routine moveOver(wd::Transform& t, wd::Vec3 from, wd::Vec3 to, float seconds, float turns) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await wd::nextFrame();
        elapsed += wd::Time::unscaledDeltaTime();
        // The clamp makes the last frame land exactly on `to`. With `seconds` at 0 the loop never
        // runs and `t` stays where it is.
        float f = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1.0f;
        t.setLocalPosition(from + (to - from) * f);
        if (turns != 0) t.setLocalAngleZ(360.0f * turns * f);
    }
}
} // namespace

void UICoinFly::Fly(const wd::Vec3& worldStart, const wd::Vec2& direction, wd::GameObject* target) {
    startRoutine(sequence(worldStart, direction, target));
}

wd::Routine UICoinFly::sequence(wd::Vec3 worldStart, wd::Vec2 direction, wd::Ref<wd::GameObject> target) {
    // Hidden until it appears at the start point.
    if (auto* r = coinRenderer.get()) r->setActive(false);
    co_await wd::realSeconds(double(wd::Random::range(0, 500)) / 1000.0);
    transform().setPosition(worldStart);
    if (auto* r = coinRenderer.get()) r->setActive(true);
    const wd::Vec3 burstFrom = transform().localPosition();
    const wd::Vec3 burstTo = burstFrom + wd::Vec3(direction, 0) * wd::Random::range(0.2f, 1.0f) * magnitute;
    const float burstTime = wd::Random::range(0.2f, 0.6f);
    const float flightTime = totalTime * wd::Random::range(0.3f, 1.0f);
    startRoutine(moveOver(transform(), burstFrom, burstTo, burstTime, 0));
    // This is the longest burst time, so the second move starts from where the burst ended. A 0.2
    // s burst leaves the coin hanging for 0.4 s.
    co_await wd::realSeconds(0.6);
    const wd::Vec3 flyFrom = transform().localPosition();
    wd::Vec3 flyTo = flyFrom;
    // If the target is gone, the coin turns on the spot but still lands and reports it.
    if (wd::GameObject* t = target.get()) {
        const wd::Vec3 world = t->transform().position();
        flyTo = transform().parent() ? transform().parent()->inverseTransformPoint(world) : world;
    }
    startRoutine(moveOver(transform(), flyFrom, flyTo, flightTime, circleRotate));
    co_await wd::realSeconds(std::round(double(flightTime + 0.04f) * 1000.0) / 1000.0);
    onFlyDone(transform().position());
    if (onLanded) onLanded();
    if (auto* r = coinRenderer.get()) r->setActive(false);
    co_await wd::realSeconds(1.0);
    gameObject().destroy();
}
