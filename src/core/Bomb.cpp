#include "core/Bomb.h"

#include "core/Explosion.h"
#include "core/Ground.h"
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
    Explosion blast = Explosion::kitBlast(transform().position(), blowForce, blowRadius, shakeDuration, rigidbody, 1.5f);
    blast.clip = explosionClip;
    blast.detonate();
    Detach();
    gameObject().destroy();
}

// Only the ground sets it off: resting on the doll, however hard the doll is hit, it waits.
void Bomb::onCollisionEnter(const wd::Collision& collision) {
    if (gone_ || !collision.gameObject || !collision.gameObject->getComponent<Ground>()) return;
    // The knock, plus the other body's speed, or the bomb's own against bodiless ground.
    const float other = collision.rigidbody ? glm::length(collision.rigidbody->velocity())
                                            : (rigidbody ? glm::length(rigidbody->velocity()) : 0.0f);
    const float s = glm::length(collision.relativeVelocity) + other;
    if (wd::roundHalfEven(s) > triggerForce) blow();
}
