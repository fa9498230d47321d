#pragma once
#include "core/Vehicle.h"

class Explosive;
namespace wd {
class GameObject;
}

// A firework rocket: pushed from its tail towards its nose for a while, then it explodes.
class FireworkMissile : public Vehicle {
public:
    float launchDuration = 0;
    float launchForce = 0;
    // Markers on the pushed part: the push points from endpush to startpush.
    wd::Ref<wd::GameObject> startpush, endpush;
    wd::Ref<Explosive> explo;

    void startEngine(float amount, Doll* doll) override;

private:
    wd::Routine launch(float amount);
};
