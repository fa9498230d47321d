#pragma once
#include "core/IChangeableSpeedProp.h"
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

namespace wd {
class HingeJoint;
}

// Fan blades on a motor-driven hinge: they bat away whatever comes near. Speed 3 turns them at
// 300 degrees per second clockwise; a negative speed reverses them.
class Fan : public wd::Component, public IChangeableSpeedProp {
public:
    wd::Ref<wd::HingeJoint> joint;

    float speedMultipli() const { return speedMultipli_; }
    void setSpeedMultipli(float speed);
    void SetSpeed(float speed) override { setSpeedMultipli(speed); }
    float GetSpeed() const override { return speedMultipli_; }

private:
    float speedMultipli_ = 3;
};

PropTypeInfo fanType();
