#pragma once
#include "platform/core/Component.h"

// The level's solid ground: raises dust where body or vehicle parts strike it and takes the
// player's chosen ground colour.
class Ground : public wd::Component {
public:
    bool isUpdateColor = true;
    float minForceToParticle = 65;

    void start() override;
    void onDestroy() override;
    void UpdateColorGround();

    void onCollisionEnter(const wd::Collision& collision) override;
    void onCollisionStay(const wd::Collision& collision) override;

private:
    void dust(const wd::Collision& collision, float threshold);
    uint64_t colorListener_ = 0;
    bool listening_ = false;
};
