/*
 * Replaces the wheel-driven start with a timed push: startEngine() sets the state stopEngine()
 * relies on, frees the parts and restarts fly().
 */
#include "core/UFO.h"

#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void UFO::startEngine(float amount, Doll*) {
    running = true;
    engineAmount = amount;
    timeFromeStart = now();
    releaseParts();
    stopAllRoutines();
    startRoutine(fly(amount));
    playEngine(true, 1);
}

wd::Routine UFO::fly(float amount) {
    // Normalizing a zero vector would divide by zero, so a zero direction flies straight up.
    const wd::Vec3 along = glm::length(pushDirection) > 0 ? glm::normalize(pushDirection) : wd::Vec3(0, 1, 0);
    float elapsed = 0;
    while (elapsed < flyTime) {
        co_await wd::nextFixedStep();
        const float dt = wd::Time::fixedDeltaTime();
        const wd::Vec3 direction = elapsed < flyDelay ? wd::Vec3(1, 0, 0) : along;
        if (pushRigid) pushRigid->addForce(direction * (amount * flyForce * dt));
        elapsed += dt;
    }
}
