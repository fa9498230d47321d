/*
 * Flies the missile as a routine: useKit spends a use and starts fly, which pushes the body
 * upwards on each fixed step until launchDuration has passed, then releases the doll and blows up.
 */
#include "core/Missile.h"

#include "core/Explosion.h"
#include "core/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

int Missile::useKit() {
    --useCount;
    startRoutine(fly());
    return useCount;
}

wd::Routine Missile::fly() {
    if (wd::GameObject* trail = trailRenderer.get()) trail->setActive(true);
    float elapsed = 0;
    while (elapsed < launchDuration) {
        co_await wd::nextFixedStep();
        // Scaled by the time scale, so slow motion weakens the push.
        if (rigidbody) rigidbody->addForce(wd::Vec3(0, 1, 0) * (launchForce * wd::Time::timeScale()));
        elapsed += wd::Time::fixedDeltaTime();
    }
    // Must precede blow, which destroys this object at its end.
    Detach();
    blow();
}

void Missile::blow() {
    Explosion blast = Explosion::kitBlast(transform().position(), blowForce, blowRadius, shakeDuration, rigidbody, 1);
    blast.clip.clear(); // the missile goes off without a sound of its own
    blast.detonate();
    // Gone with whatever uses were left.
    if (GameController* gc = GameController::instance()) gc->useKitButton.show(false);
    gameObject().destroy();
}
