#pragma once
#include "core/IChangeableSpeedProp.h"
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

#include <string>

// A spinning saw blade: whatever touches it is dragged along the blade's edge and spun, and a doll
// part is cut on every physics step of the contact (a touch always counts: the doll's minimum
// damage is the base of each cut).
class Saw : public wd::Component, public IChangeableSpeedProp {
public:
    wd::Ref<wd::GameObject> rotator; // the blade that turns
    int32_t rotateSide = 0;          // +1 counter-clockwise, -1 clockwise, 0: picked at random
    float rotateSpeed = 360;         // degrees per second at speed 3
    float torqueHit = 40;
    std::string sawHitClip = "saw";
    float speedMultipli = 3;
    float delaySlice = 0.04f;
    float lastTimeSlice = 0;
    bool sliceThisFrame = false;

    void SetSpeed(float speed) override { speedMultipli = speed; }
    float GetSpeed() const override { return speedMultipli; }

    void awake() override;
    void update() override;
    void lateUpdate() override { sliceThisFrame = false; }
    void onCollisionEnter(const wd::Collision& collision) override;
    void onCollisionStay(const wd::Collision& collision) override;

private:
    void slice(const wd::Collision& collision);
    double lastSound_ = -1e9;
};

PropTypeInfo sawType();
