/*
 * Carries a kit through a run: Attach parents it to a body part of the doll, StartSimulate
 * replaces the parenting with a fixed joint, and Detach removes that joint. The part is looked up
 * by name in both of the first two steps, and a doll without it gets no joint.
 */
#include "core/Kit.h"

#include "core/Doll.h"
#include "core/Vehicle.h"
#include "core/VehiclePart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void Kit::awake() {
    if (!rigidbody) rigidbody = getComponent<wd::Rigidbody>();
}

void Kit::Attach(Doll* doll) {
    if (!doll) return;
    DollPart* part = doll->findPart(partToAttach);
    if (!part) return;
    gameObject().setParent(&part->gameObject(), false);
    transform().setLocalRotation(wd::Quat(1, 0, 0, 0));
    transform().setLocalPosition(localAttachPosition);
}

void Kit::StartSimulate(Doll* doll) {
    DollPart* part = doll ? doll->findPart(partToAttach) : nullptr;
    // Comes before the check below, so the kit leaves the doll's tree even when no part is found;
    // it then gets no joint and its body is not switched from kinematic.
    gameObject().setParent(nullptr, true);
    if (!part || !part->rigidbody) return;
    auto* joint = gameObject().addComponent<wd::FixedJoint>();
    joint->setConnectedBody(part->rigidbody);
    joint_.reset(joint);
    if (rigidbody) rigidbody->setKinematic(false);
    // Strapped to the rider, it sits inside the vehicle's outline in the side view.
    if (Vehicle* vehicle = doll->holdingVehicle.get())
        for (wd::Collider* own : gameObject().getComponentsInChildren<wd::Collider>(true))
            for (VehiclePart* p : vehicle->parts)
                for (wd::Collider* c : p->gameObject().getComponents<wd::Collider>()) wd::Physics::ignoreCollision(*own, *c);
}

void Kit::Detach() {
    if (wd::FixedJoint* joint = joint_.get()) {
        // Disabled before it is destroyed, so the joint's hold doesn't depend on when the
        // destruction takes effect.
        joint->setEnabled(false);
        gameObject().scene().destroy(joint);
    }
    joint_.reset();
}
