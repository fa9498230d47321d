#pragma once
#include "core/Kit.h"

namespace wd {
class GameObject;
}

// A rocket on the doll: the use button fires it straight up, dragging the doll along, until it
// lets go and explodes.
class Missile : public Kit {
public:
    wd::Ref<wd::GameObject> trailRenderer; // the exhaust trail, shown in flight
    float launchDuration = 0;
    float launchForce = 0;
    float blowForce = 0;
    float blowRadius = 0;
    float shakeDuration = 0;

    int useKit() override;

private:
    wd::Routine fly();
    void blow();
};
