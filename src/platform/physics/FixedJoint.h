#pragma once
#include "platform/physics/Joint.h"

namespace wd {

// Holds this body rigidly to the connected body (or to the world) in the relative pose they have
// when the joint takes hold.
class FixedJoint : public Joint {
public:
    FixedJoint() = default;

protected:
    b2Joint* createJoint(b2World& world, b2Body* connected, b2Body* own, const Vec3& worldAnchor) override;
};

} // namespace wd
