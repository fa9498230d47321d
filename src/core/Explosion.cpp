/*
 * Applies one blast to the physics bodies around a point, then adds camera shake, sound and
 * particles. detonate runs the steps in order, and pushBodies picks between the two push modes for
 * each collider found in the circle. The steps only read the blast's fields, so they can also be
 * called singly. Camera, sound and particles are reached through hooks, and a step whose hook is
 * not set does nothing.
 */
#include "core/Explosion.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/DollPart.h"
#include "core/IGameParticles.h"
#include "core/IGameSounds.h"
#include "core/IIngameCamera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace {

// Walks up the parents, so a collider nested at any depth under the source matches. A null source
// excludes nothing.
bool belongsTo(const wd::GameObject& object, const wd::GameObject* source) {
    if (!source) return false;
    for (const wd::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == source) return true;
    return false;
}

// Away from the blast; straight up for a body sitting exactly on it (no direction to normalise).
wd::Vec3 awayFrom(const wd::Vec3& blast, const wd::Vec3& target) {
    wd::Vec3 d = target - blast;
    // Dropping z before measuring keeps the push in the plane: an offset of (3, 4) has length 5
    // and gives (0.6, 0.8).
    d.z = 0;
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : wd::Vec3(0, 1, 0);
}

// The collider's own object is tried first, then its body's, so a collider on a child object still
// counts as its part.
DollPart* dollPartOf(const wd::Collider& collider) {
    if (auto* part = collider.gameObject().getComponent<DollPart>()) return part;
    if (wd::Rigidbody* body = collider.attachedRigidbody()) return body->getComponent<DollPart>();
    return nullptr;
}

} // namespace

Explosion Explosion::kitBlast(const wd::Vec3& at, float blowForce, float blowRadius, float shakeDuration, wd::Rigidbody* ownBody,
                              float offsetScale) {
    // Fields not set here keep their defaults; source stays null, so the kit's own colliders in
    // reach also get the offset push.
    Explosion blast;
    blast.position = at;
    blast.blowForce = blowForce;
    blast.blowRadius = blowRadius;
    blast.shakeDuration = shakeDuration;
    blast.shakeStrength = 1;
    blast.push = Push::ScaledOffset;
    blast.offsetScale = offsetScale;
    blast.ownBody = ownBody;
    blast.ownExplosionForce = blowForce * 5;
    blast.effectSeconds = 5;
    return blast;
}

void Explosion::detonate() const {
    if (blowUp) {
        pushBodies();
        shakeCamera();
    }
    playSound();
    showEffect();
}

int Explosion::pushBodies() const {
    // blowUp is tested again because this step can be called without detonate.
    if (!blowUp || blowRadius <= 0) return 0;
    int pushed = 0;
    Doll* thrown = nullptr;
    wd::Rigidbody* thrownHip = nullptr;
    for (wd::Collider* collider : wd::Physics::overlapCircle(position, blowRadius)) {
        if (!collider || !collider->isAlive() || belongsTo(collider->gameObject(), source)) continue;
        wd::Rigidbody* body = collider->attachedRigidbody();
        if (push == Push::ScaledOffset) {
            if (!body) continue;
            wd::Vec3 offset = collider->gameObject().transform().position() - position;
            offset.z = 0;
            // The offset is not normalised: with blowForce 10 and offsetScale 1, a body 2 units
            // away gets an impulse of 20, one at 1 unit gets 10.
            body->addForce(offset * (blowForce * offsetScale), wd::ForceMode::Impulse);
            ++pushed;
            continue;
        }
        DollPart* part = dollPartOf(*collider);
        // Only the first doll found is stopped and thrown. This runs before the part's own push
        // below, so NoVelocity cannot cancel that push.
        if (!thrown && part && part->doll) {
            // The doll flies as one: stopped first, then thrown by the hip with the full force.
            thrown = part->doll;
            thrown->NoVelocity();
            DollPart* hip = thrown->hip ? thrown->hip : thrown->findPart("Hip");
            thrownHip = hip ? hip->rigidbody : nullptr;
            if (thrownHip) {
                thrownHip->addForce(awayFrom(position, thrownHip->position()) * blowForce, wd::ForceMode::Impulse);
                ++pushed;
            }
        }
        // The hip had its full share; every other part and body in reach takes a fifth.
        if (!body || body == thrownHip) continue;
        const bool ownObject = &body->gameObject() == &collider->gameObject();
        // A collider on a child of its body is pushed from where the body is.
        const wd::Vec3 target = ownObject ? collider->gameObject().transform().position() : body->position();
        body->addForce(awayFrom(position, target) * (0.2f * blowForce), wd::ForceMode::Impulse);
        ++pushed;
    }
    // This comes on top of any offset push from the loop and is not counted in the result.
    if (push == Push::ScaledOffset && ownBody && ownBody->isAlive() && ownExplosionForce != 0)
        ownBody->addExplosionForce(ownExplosionForce, position, blowRadius);
    return pushed;
}

void Explosion::shakeCamera() const {
    // Only the duration is tested here, so a direct call shakes even when blowUp is false.
    if (shakeDuration <= 0) return;
    if (auto* camera = Hook<IIngameCamera>::get()) camera->Shake(shakeDuration, shakeStrength);
}

void Explosion::playSound() const {
    if (clip.empty()) return;
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound(clip, position, volume);
}

void Explosion::showEffect() const {
    if (effect.empty()) return;
    if (auto* particles = Hook<IGameParticles>::get()) particles->showParticle(effect, position, effectSeconds);
}
