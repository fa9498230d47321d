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
        if (rigidbody) rigidbody->addForce(wd::Vec3(0, 1, 0) * (launchForce * wd::Time::timeScale()));
        elapsed += wd::Time::fixedDeltaTime();
    }
    Detach();
    blow();
}

void Missile::blow() {
    Explosion blast;
    blast.position = transform().position();
    blast.blowForce = blowForce;
    blast.blowRadius = blowRadius;
    blast.shakeDuration = shakeDuration;
    blast.shakeStrength = 1;
    blast.push = Explosion::Push::ScaledOffset;
    blast.offsetScale = 1;
    blast.ownBody = rigidbody;
    blast.ownExplosionForce = blowForce * 5;
    blast.clip.clear(); // the missile goes off without a sound of its own
    blast.effectSeconds = 5;
    blast.detonate();
    // Gone with whatever uses were left.
    if (GameController* gc = GameController::instance()) gc->useKitButton.show(false);
    gameObject().destroy();
}
