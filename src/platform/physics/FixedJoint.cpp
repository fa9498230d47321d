/*
 * Welds two bodies together at the world anchor with a Box2D weld joint.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/PhysicsUnits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_world.h>

namespace wd {

b2Joint* FixedJoint::createJoint(b2World& world, b2Body* connected, b2Body* own, const Vec3& worldAnchor) {
    b2WeldJointDef def;
    // Captures the current relative angle: bodies at 10 and 40 degrees stay 30 apart.
    def.Initialize(connected, own, physics_units::toB2(worldAnchor));
    def.collideConnected = enableCollision();
    def.stiffness = 0; // rigid
    def.damping = 0;
    return world.CreateJoint(&def);
}

} // namespace wd
