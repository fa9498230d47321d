/*
 * Ties a body and its joint to a vehicle and turns physics callbacks into an engine stop, score,
 * particles and sounds. setUp has to run first, because a break or a hit on a part without a
 * vehicle has none of these effects. A break sets brokenOff, which cameOff finds later by walking
 * from holder to holder along the joints.
 */
#include "core/VehiclePart.h"

#include "common/Hook.h"
#include "core/GameController.h"
#include "core/IGameParticles.h"
#include "core/IGameSounds.h"
#include "core/Vehicle.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

void VehiclePart::setUp(Vehicle* owner, float breakForce, float breakTorque) {
    vehicle = owner;
    listSprite.clear();
    for (wd::Transform* child : transform().children())
        if (auto* sprite = child->gameObject().getComponent<wd::SpriteRenderer>()) listSprite.push_back(sprite);
    partJoint.reset(getComponent<wd::Joint>());
    // Remembered here because cameOff must tell a part that has lost its holder from one that
    // never hung on another part.
    hungOnAPart = partJoint.get() && partJoint->connectedBody();
    rigidbody = getComponent<wd::Rigidbody>();
    if (rigidbody) rigidbody->setMaxAngularVelocity(20);
    if (wd::Joint* joint = partJoint.get()) {
        joint->setBreakForce(breakForce);
        joint->setBreakTorque(breakTorque);
    }
    wd::GameObject* parent = gameObject().parent();
    corePart = !parent || !parent->getComponent<wd::Joint>();
}

// Force counts only above 1.1e9; below that the mass alone scores. A force of 1.2e9 on a mass of 2
// gives strong = 10 and 100 * (20 + 0.5) = 2050 points, a weaker break of the same part 50.
int64_t VehiclePart::breakScore(float force, float mass) {
    const double strong = std::max(0.0, double(force) / 10000000.0 - 110.0);
    return wd::roundHalfEven(100.0 * (2.0 * strong + 0.25 * double(mass)));
}

bool VehiclePart::cameOff() const {
    // Parts hang on each other by their joints; a short chain, but guard against a loop of them.
    const VehiclePart* part = this;
    for (int depth = 0; part && depth < 64; ++depth) {
        if (part->brokenOff) return true;
        const wd::Joint* joint = part->partJoint.get();
        wd::Rigidbody* holder = joint ? joint->connectedBody() : nullptr;
        // The part it hung on has left the scene (a rocket gone up in its blast).
        if (part->hungOnAPart && (!holder || !holder->isActiveAndEnabled())) return true;
        part = holder ? holder->getComponent<VehiclePart>() : nullptr;
    }
    return false;
}

void VehiclePart::onJointBreak(float force) {
    brokenOff = true;
    if (!vehicle) return;
    // Only a core part cuts the engine; a joint broken further out leaves it running.
    if (corePart) vehicle->stopEngine();
    ++vehicle->totalBreaks;
    const wd::Vec3 at = transform().position();
    if (auto* particles = Hook<IGameParticles>::get()) particles->showParticle("gears", at, 1);
    if (GameController* gc = GameController::instance())
        gc->score.addScore(breakScore(force, rigidbody ? rigidbody->mass() : 0), SCORE_TYPE::VEHICLE);
    if (vehicle->maySound())
        if (auto* sounds = Hook<IGameSounds>::get()) sounds->PlaySound(vehicle->crashSound, at);
}

void VehiclePart::onCollisionEnter(const wd::Collision& collision) {
    GroundDetector::onCollisionEnter(collision);
    if (!vehicle || glm::length(collision.relativeVelocity) <= minDamageToSound || !vehicle->maySound()) return;
    const wd::Vec3 at = collision.contactCount > 0 ? collision.getContact(0).point : transform().position();
    if (auto* sounds = Hook<IGameSounds>::get()) sounds->PlaySound(vehicle->hitSound, at);
}
