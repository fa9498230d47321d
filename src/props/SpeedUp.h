#pragma once
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

#include <vector>

namespace wd {
class Collider;
}

// A speed-up pad: every body that passes over it is given `boost` units per second more along
// the pad's right direction (the way its arrows point), once per pass.
class SpeedUp : public wd::Component {
public:
    float boost = 15;
    std::vector<wd::Ref<wd::GameObject>> chevrons;

    void update() override;
    void onTriggerEnter(wd::Collider& other) override;

private:
    float phase_ = 0;
    double lastSound_ = -1e9;
};

PropTypeInfo speedUpType();
