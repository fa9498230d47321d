#pragma once
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

#include <vector>

namespace wd {
class Collider;
}

// A steam vent: every body inside its jet is lifted along the vent's up direction, whatever its
// mass. Puffs of steam rise from it all the time.
class Steam : public wd::Component {
public:
    float windForce = 30;
    float height = 8; // of the jet, for the puffs

    void update() override;
    void onTriggerEnter(wd::Collider& other) override;
    void onTriggerStay(wd::Collider& other) override;

    std::vector<wd::Ref<wd::GameObject>> puffs;

private:
    float phase_ = 0;
    double lastSound_ = -1e9;
};

PropTypeInfo steamType();
