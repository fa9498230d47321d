/*
 * Compares the body's position with that of the previous physics step and casts a ray across the
 * gap when it exceeds the collider's smallest half-size. A solid hit moves the body back to the
 * surface, while a trigger is notified by hand and does not stop it.
 */
#include "core/DontGoThroughThings.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

void DontGoThroughThings::start() {
    body_ = getComponent<wd::Rigidbody>();
    collider_ = getComponent<wd::Collider>();
    if (!body_ || !collider_) return;
    previousPosition = body_->position();
    const wd::Vec3 e = collider_->bounds().extents;
    minimumExtent = std::min({e.x, e.y, e.z});
    partialExtent = minimumExtent * (1.0f - skinWidth);
    sqrMinimumExtent = minimumExtent * minimumExtent;
}

void DontGoThroughThings::fixedUpdate() {
    if (!body_ || body_->isKinematic()) {
        // Tracking continues while kinematic, so the release is not mistaken for one long jump.
        if (body_) previousPosition = body_->position();
        return;
    }
    const wd::Vec3 m = body_->position() - previousPosition;
    const float sqr = glm::dot(m, m);
    if (sqr > sqrMinimumExtent) {
        const float length = std::sqrt(sqr);
        wd::RaycastHit hit;
        if (wd::Physics::raycast(previousPosition, m / length, hit, length, layerMask) && hit.collider &&
            hit.collider != collider_) {
            if (hit.collider->isTrigger()) {
                if (collider_)
                    for (auto& c : hit.collider->gameObject().components()) c->onTriggerEnter(*collider_);
            } else {
                // With a half-size of 0.5 and skinWidth 0.1 the centre stops 0.45 before the hit
                // point, slightly overlapping the surface so that normal contact can follow.
                body_->setPosition(hit.point - (m / length) * partialExtent);
            }
        }
    }
    previousPosition = body_->position();
}
