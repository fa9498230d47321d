#pragma once
#include "core/Kit.h"

// A bomb on the doll: the use button, or a hard knock on the ground, blows it up and throws
// everything in reach, the farther the harder.
class Bomb : public Kit {
public:
    float triggerForce = 0;
    float blowForce = 0;
    float blowRadius = 0;
    float shakeDuration = 0;
    std::string explosionClip = "explosion";

    int useKit() override;
    // The blast, once: nothing after the bomb is gone.
    void blow();

    void onCollisionEnter(const wd::Collision& collision) override;

private:
    bool gone_ = false;
};
