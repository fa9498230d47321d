#pragma once
#include "core/GroundDetector.h"

#include <vector>

class Vehicle;
namespace wd {
class Joint;
class Rigidbody;
class SpriteRenderer;
} // namespace wd

// A rigid part of a vehicle: its joint breaks score VEHICLE points and throw gears; the doll knows
// it is near its vehicle by these.
class VehiclePart : public GroundDetector, public ICanShowDust {
public:
    Vehicle* vehicle = nullptr;
    wd::Ref<wd::Joint> partJoint;
    wd::Rigidbody* rigidbody = nullptr;
    std::vector<wd::SpriteRenderer*> listSprite;
    bool corePart = false;       // the part's parent object has no joint: it holds the vehicle together
    float minDamageToSound = 70; // impact speed above which the hit sound plays
    float pitch = 1;             // of the hit and crash sounds
    bool brokenOff = false;      // its joint has broken in this run
    bool hungOnAPart = false;    // its joint held it to another part when the vehicle was set up

    // The part has come away from its vehicle: its own joint broke, or that of a part it hangs on.
    bool cameOff() const;

    // Takes the part's sprites, joint and body, and sets the joint's break limits.
    void setUp(Vehicle* owner, float breakForce, float breakTorque);
    void ChangePitch(float p) { pitch = p; }
    // VEHICLE points of a joint that broke under `force` on a part of `mass`.
    static int64_t breakScore(float force, float mass);

    void onCollisionEnter(const wd::Collision& collision) override;
    void onJointBreak(float force) override;
};
