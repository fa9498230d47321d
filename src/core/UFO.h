#pragma once
#include "core/Vehicle.h"

#include "platform/core/Math.h"

// A flying saucer: pushed to the right for a moment, then along its flight direction, for a
// limited time.
class UFO : public Vehicle {
public:
    wd::Rigidbody* pushRigid = nullptr;
    float flyDelay = 1.2f;
    float flyForce = 0;
    float flyTime = 0;
    wd::Vec3 pushDirection{1, 1, 0};

    void startEngine(float amount, Doll* doll) override;

private:
    wd::Routine fly(float amount);
};
