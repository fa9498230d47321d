#pragma once
#include "core/GroundDetector.h"

class Vehicle;

// A rigid part of a vehicle; the doll knows it is near its vehicle by these.
class VehiclePart : public GroundDetector, public ICanShowDust {
public:
    Vehicle* vehicle = nullptr;
    bool corePart = false;
    float minDamageToSound = 70;
};
