/*
 * Spends a use to run a timed upward push on the body; the lift routine switches the fan's object
 * on and off, and update() turns the fan while it is active.
 */
#include "core/PinWheel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

int PinWheel::useKit() {
    if (useCount > 0) {
        // A use during a running lift restarts its time instead of stacking a second push.
        stopAllRoutines();
        startRoutine(lift());
        --useCount;
    }
    return useCount;
}

wd::Routine PinWheel::lift() {
    if (wd::GameObject* f = fan.get()) f->setActive(true);
    float elapsed = 0;
    while (elapsed < launchDuration) {
        co_await wd::nextFixedStep();
        if (rigidbody) rigidbody->addForce(wd::Vec3(0, 1, 0) * (launchForce * wd::Time::timeScale()));
        elapsed += wd::Time::fixedDeltaTime();
    }
    if (wd::GameObject* f = fan.get()) f->setActive(false);
}

void PinWheel::update() {
    wd::GameObject* f = fan.get();
    if (!f || !f->activeSelf()) return;
    f->transform().setLocalRotation(f->transform().localRotation() *
                                    glm::angleAxis(-12.0f * wd::Time::deltaTime(), wd::Vec3(0, 0, 1)));
}
