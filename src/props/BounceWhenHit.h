#pragma once
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

#include <string>

// A rubber bumper: a doll part that strikes it is thrown straight back off it.
class BounceWhenHit : public wd::Component {
public:
    float force = 120;
    std::string bounceClip = "bounce";

    void update() override;
    void onCollisionEnter(const wd::Collision& collision) override;

private:
    float squash_ = 0; // the bumper's give, fading
};

PropTypeInfo bounceWhenHitType();
