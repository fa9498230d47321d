#include "core/Explosive.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

void Explosive::awake() { rigidbody = getComponent<wd::Rigidbody>(); }

void Explosive::onCollisionEnter(const wd::Collision& collision) {
    // Bodiless things (the ground, walls) never set it off: only a body that hits it.
    if (!collision.rigidbody) return;
    const float s = glm::length(collision.relativeVelocity) + glm::length(collision.rigidbody->velocity());
    if (std::trunc(s) > triggerForce) BlowUp();
}

void Explosive::BlowUp() {
    // A second qualifying knock in the same step, or before the blast is over, must not blast again.
    if (blasting_ || !gameObject().activeInHierarchy()) return;
    blasting_ = true;
    blast_ = startRoutine(blastRoutine());
}

void Explosive::Rearm() {
    if (blast_) stopRoutine(blast_);
    blast_ = 0;
    blasting_ = false;
}

Explosion Explosive::explosion() const {
    Explosion e;
    e.position = transform().position();
    e.blowForce = blowForce;
    e.blowRadius = blowRadius;
    e.shakeDuration = shakeDuration;
    e.blowUp = blowUp;
    e.source = &gameObject();
    e.clip = explosionClip;
    e.effect = explosionEffect;
    return e;
}

wd::Routine Explosive::blastRoutine() {
    onSlowTime();
    co_await wd::nextFixedStep();
    explosion().detonate();
    vanish();
}

void Explosive::vanish() { gameObject().setActive(false); }
