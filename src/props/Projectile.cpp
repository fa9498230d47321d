/*
 * Gives projectiles their flight, their lookup of a struck doll part and their two ways of ending
 * a flight. fly moves by hand and reports level geometry, dollPartOf tells whether a collider
 * belongs to a doll, and stick and pin then change the physics and the doll.
 */
#include "props/Projectile.h"

#include "core/Doll.h"
#include "core/DollPart.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace projectile {

// direction must have unit length, or the move and the ray would disagree about distance. A move
// of 0.5 casts 1.5 units from the old position. Colliders with a body, such as moving props, are
// passed over.
wd::Collider* fly(wd::Transform& transform, const wd::Vec3& direction, float distance) {
    const wd::Vec3 from = transform.position();
    transform.setPosition(from + direction * distance);
    for (const wd::RaycastHit& hit :
         wd::Physics::raycastAll(from, direction, distance + 1, wd::kDefaultRaycastLayers, wd::QueryTriggers::Ignore))
        if (hit.collider && !hit.collider->attachedRigidbody()) return hit.collider;
    return nullptr;
}

DollPart* dollPartOf(const wd::Collider& collider) {
    // The collider's own object is asked first; a collider on a child object falls back to the
    // object holding its body.
    if (auto* part = collider.gameObject().getComponent<DollPart>()) return part;
    if (wd::Rigidbody* body = collider.attachedRigidbody()) return body->getComponent<DollPart>();
    return nullptr;
}

void stick(wd::GameObject& projectile, wd::Rigidbody& body, wd::Collider& own, wd::Collider& target) {
    own.setTrigger(false);
    body.setKinematic(false);
    body.setUseGravity(true);
    // Leaves movement in x and y and turning about z free, which keeps the now dynamic body in the
    // 2D plane.
    body.setConstraints(wd::RigidbodyConstraints::FreezePositionZ | wd::RigidbodyConstraints::FreezeRotationX |
                        wd::RigidbodyConstraints::FreezeRotationY);
    auto* joint = projectile.addComponent<wd::FixedJoint>();
    joint->setEnablePreprocessing(false);
    if (wd::Rigidbody* other = target.attachedRigidbody()) {
        joint->setConnectedBody(other);
    } else {
        wd::Physics::ignoreCollision(own, target);
    }
}

void pin(DollPart& part, wd::Collider& own, float speed) {
    part.IgnoreCollider(own);
    // The fraction is dropped, not rounded: 12.5 * 1.5 = 18.75 deals 18.
    part.Damage(int(std::trunc(speed * part.partDamageMulti)), part.transform().position());
    if (Doll* doll = part.doll) doll->NoVelocity();
}

} // namespace projectile
