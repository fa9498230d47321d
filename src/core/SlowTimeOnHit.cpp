/*
 * Both triggers set slowing on the first entry and never clear it here, so later entries do
 * nothing.
 */
#include "core/SlowTimeOnHit.h"

#include "platform/core/Time.h"

void SlowTimeOnHit::onTriggerEnter(wd::Collider&) {
    if (slowing) return;
    slowing = true;
    stopAllRoutines();
    startRoutine(slow());
}

wd::Routine SlowTimeOnHit::slow() {
    onSlow();
    wd::Time::setTimeScale(0.1f);
    // The physics step shrinks with the time scale (0.1 / 60 = 1/600), keeping about 60 steps per
    // real second.
    wd::Time::setFixedDeltaTime(1.0f / 600.0f);
    co_await wd::realSeconds(0.6);
    wd::Time::setTimeScale(0.004f);
    wd::Time::setFixedDeltaTime(1.0f / 15000.0f);
    co_await wd::realSeconds(100);
    wd::Time::setTimeScale(1);
    wd::Time::setFixedDeltaTime(1.0f / 60.0f);
}

void EjectOnHit::onTriggerEnter(wd::Collider&) {
    if (slowing) return;
    slowing = true;
    onEject();
}
