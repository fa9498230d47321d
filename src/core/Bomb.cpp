#include "core/Bomb.h"

#include "core/Explosion.h"
#include "core/Ground.h"
#include "platform/base/Log.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

int Bomb::useKit() {
    --useCount;
    blow();
    return useCount;
}

void Bomb::blow() {
    if (gone_ || gameObject().destroyPending()) return;
    gone_ = true;
    Explosion blast;
    blast.position = transform().position();
    blast.blowForce = blowForce;
    blast.blowRadius = blowRadius;
    blast.shakeDuration = shakeDuration;
    blast.shakeStrength = 1;
    blast.push = Explosion::Push::ScaledOffset;
    blast.offsetScale = 1.5f;
    blast.ownBody = rigidbody;
    blast.ownExplosionForce = blowForce * 5;
    blast.clip = explosionClip;
    blast.effectSeconds = 5;
    blast.detonate();
    Detach();
    gameObject().destroy();
}

// Only the ground sets it off: resting on the doll, however hard the doll is hit, it waits.
void Bomb::onCollisionEnter(const wd::Collision& collision) {
    if (gone_ || !collision.gameObject || !collision.gameObject->getComponent<Ground>()) return;
    wd::Log::info(collision.gameObject->name());
    // The knock, plus the other body's speed, or the bomb's own against bodiless ground.
    const float other = collision.rigidbody ? glm::length(collision.rigidbody->velocity())
                                            : (rigidbody ? glm::length(rigidbody->velocity()) : 0.0f);
    const float s = glm::length(collision.relativeVelocity) + other;
    if (wd::roundHalfEven(s) > triggerForce) blow();
}
