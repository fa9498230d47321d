#pragma once
#include "core/IChangeableSpeedProp.h"
#include "core/IPauseWhenEditing.h"
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

namespace wd {
class Rigidbody;
}

// A pendulum blade on a hinge: the arm swings through `amplitude` degrees either side of hanging
// straight down, once each way per `period` seconds (divided by the speed), and its blade cuts
// the doll part it strikes. It swings on a fixed path (driven, not free), so it never runs down
// and repeats exactly.
class Pendulum : public wd::Component, public IChangeableSpeedProp, public IPauseWhenEditing {
public:
    wd::Rigidbody* arm = nullptr;
    float amplitude = 60; // degrees
    float period = 2.4f;  // seconds for a full swing there and back, at speed 1
    float phase = 0;      // fraction of a period it starts at
    float speedMultipli = 1;
    bool isPause = false;

    float angleAt(float seconds) const;
    void SetSpeed(float speed) override { speedMultipli = speed; }
    float GetSpeed() const override { return speedMultipli; }
    void Pause() override { isPause = true; }
    void Continue() override { isPause = false; }

    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter(const wd::Collision& collision) override;

private:
    float elapsed_ = 0;
    double lastSound_ = -1e9;
};

PropTypeInfo pendulumType();
