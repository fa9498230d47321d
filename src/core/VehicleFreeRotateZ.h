#pragma once
#include "platform/core/Component.h"

namespace wd {
class Rigidbody;
}

// Keeps a body from turning until it is let go (bound to the vehicle's engine stop).
class VehicleFreeRotateZ : public wd::Component {
public:
    bool freezeOnStart = true; // kept with the template: the body freezes on start whatever it holds
    wd::Rigidbody* rigidbody = nullptr;

    void FreezeZ();   // plane motion only, no rotation
    void UnFreezeZ(); // plane motion with rotation about the viewing axis

    void start() override;
};
