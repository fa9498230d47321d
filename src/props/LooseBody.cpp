/*
 * Records where a level's body stands when it wakes and returns it there on every reset.
 * attachIfLoose decides which objects get this treatment, and ResetObject hands the saved place to
 * the static putBack, which also works for callers without a LooseBody.
 */
#include "props/LooseBody.h"

#include "core/Explosive.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void LooseBody::awake() {
    rigid = getComponent<wd::Rigidbody>();
    // The place the level built it at is its place.
    SavePosition();
}

void LooseBody::SavePosition() {
    basePosition = transform().position();
    baseRotation = transform().angleZ();
}

void LooseBody::ResetObject() { putBack(gameObject(), rigid, basePosition, baseRotation); }

void LooseBody::putBack(wd::GameObject& object, wd::Rigidbody* rigid, wd::Vec3 position, float angle) {
    object.setActive(true);
    object.transform().setPosition(position);
    object.transform().setRotation(wd::rotationZ(angle));
    // Without this the body would carry its speed from the last run into the next.
    if (rigid) {
        rigid->setVelocity({0, 0, 0});
        rigid->setAngularVelocity({0, 0, 0});
    }
    if (auto* explosive = object.getComponent<Explosive>()) explosive->Rearm();
}

void LooseBody::attachIfLoose(wd::GameObject& object) {
    auto* body = object.getComponent<wd::Rigidbody>();
    if (!body || body->isKinematic()) return;
    // One IStaticObject found here is enough to refuse, since it has a ResetObject of its own.
    for (wd::Component* c : object.getComponentsInChildren<wd::Component>(true))
        if (dynamic_cast<IStaticObject*>(c)) return;
    object.addComponent<LooseBody>();
}
