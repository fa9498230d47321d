#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace wd {
class Collider;
class Rigidbody;
} // namespace wd

// Keeps a fast body part from passing through thin ground in one physics step: when the part
// moved more than its own thickness, a ray along the move finds what it skipped.
class DontGoThroughThings : public wd::Component {
public:
    bool sendTriggerMessage = false;
    wd::LayerMask layerMask = wd::kAllLayers;
    float skinWidth = 0.1f;
    float minimumExtent = 0;
    float partialExtent = 0;
    float sqrMinimumExtent = 0;
    wd::Vec3 previousPosition{0, 0, 0};

    void start() override;
    void fixedUpdate() override;

private:
    wd::Rigidbody* body_ = nullptr;
    wd::Collider* collider_ = nullptr;
};
