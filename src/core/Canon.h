#pragma once
#include "core/Vehicle.h"

// A cannon that fires the doll and stays where it is.
class Canon : public Vehicle {
public:
    float shootForce = 0;
    std::string shootAudio = "cannon";

    // An impulse on the doll's hip along the hip's own up direction; the cannon is not released.
    void startEngine(float amount, Doll* doll) override;
};
