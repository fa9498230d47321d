#include "core/Kit.h"

#include "core/Doll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/FixedJoint.h"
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
    gameObject().setParent(nullptr, true);
    if (!part || !part->rigidbody) return;
    auto* joint = gameObject().addComponent<wd::FixedJoint>();
    joint->setConnectedBody(part->rigidbody);
    joint_.reset(joint);
    if (rigidbody) rigidbody->setKinematic(false);
}

void Kit::Detach() {
    if (wd::FixedJoint* joint = joint_.get()) {
        joint->setEnabled(false);
        gameObject().scene().destroy(joint);
    }
    joint_.reset();
}
