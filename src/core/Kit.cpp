#include "core/Kit.h"

#include "core/Doll.h"
#include "platform/core/GameObject.h"

void Kit::Attach(Doll* doll) {
    if (!doll) return;
    DollPart* part = doll->findPart(partToAttach);
    if (!part) return;
    gameObject().setParent(&part->gameObject(), false);
    transform().setLocalRotation(wd::Quat(1, 0, 0, 0));
    transform().setLocalPosition(localAttachPosition);
}

void Kit::StartSimulate(Doll*) { gameObject().setParent(nullptr, true); }

void Kit::Detach() {}
