#pragma once
#include "core/Vehicle.h"

// A bouncing ball, thrown up and forward at the launch.
class BouncyBall : public Vehicle {
public:
    float bounceForce = 400;

    void startEngine(float amount, Doll* doll) override;
};
