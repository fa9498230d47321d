#pragma once
#include "core/VehiclePart.h"

namespace wd {
class HingeJoint;
}

// A wheel: its hinge motor drives the vehicle while the engine runs.
class VehicleWheel : public VehiclePart {
public:
    wd::Ref<wd::HingeJoint> wheelHingeJoint;

    // Motor at targetVelocity × amount with the wheel's own motor force × amount, free spin.
    void startWheel(float targetVelocity, float force, float amount);
    void stopWheel();

    void awake() override;

private:
    float motorForce_ = 0; // the force set on the wheel's joint in the template
};
