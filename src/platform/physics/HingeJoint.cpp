#include "platform/physics/HingeJoint.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsUnits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace wd {

using namespace physics_units;

namespace {
// The spring closes the error over about this many steps at the least.
constexpr float kSpringSteps = 3.0f;
// Spring speed changes below this (radians / s) are too small to be worth waking a body for.
constexpr float kRestingSpeed = 0.01f;
// A joint turning slower than this (radians / s, the rate below which Box2D lets a body sleep)
// while its motor pushes at full torque is held off its target.
constexpr float kHeldSpeed = b2_angularSleepTolerance;
constexpr float kFullTorque = 0.99f;
// Within this much of its target (radians, 0.1 degrees) a spring holds the part still instead
// of chasing the solver's last bit of jitter, which would keep it awake for ever.
constexpr float kHoldAngle = 0.1f * kDegToRad;
b2RevoluteJoint* revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
float wrapPi(float radians) { return std::remainder(radians, 2 * kPi); }
} // namespace

void HingeJoint::setAxis(const Vec3& axis) {
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y) || !std::isfinite(axis.z))
        return Log::error("physics: refused a non-finite hinge axis on \"" + gameObject().name() + "\"");
    float before = sense();
    axis_ = axis;
    if (before != sense()) applyLimits();
}

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    applyLimits();
}

void HingeJoint::setLimits(const JointLimits& limits) {
    if (!std::isfinite(limits.min) || !std::isfinite(limits.max) || !std::isfinite(limits.bounciness))
        return Log::error("physics: refused non-finite hinge limits on \"" + gameObject().name() + "\"");
    limits_ = limits;
    if (limits_.min > limits_.max) std::swap(limits_.min, limits_.max);
    applyLimits();
}

void HingeJoint::setUseSpring(bool on) { useSpring_ = on; }

void HingeJoint::setSpring(const JointSpring& spring) {
    if (!std::isfinite(spring.spring) || !std::isfinite(spring.damper) || !std::isfinite(spring.targetPosition) ||
        spring.spring < 0 || spring.damper < 0)
        return Log::error("physics: refused a hinge spring (" + std::to_string(spring.spring) + ", " +
                          std::to_string(spring.damper) + ", " + std::to_string(spring.targetPosition) + ") on \"" +
                          gameObject().name() + "\"");
    spring_ = spring;
}

void HingeJoint::setUseMotor(bool on) { useMotor_ = on; }

void HingeJoint::setMotor(const JointMotor& motor) {
    if (!std::isfinite(motor.targetVelocity) || !std::isfinite(motor.force) || motor.force < 0)
        return Log::error("physics: refused a hinge motor (" + std::to_string(motor.targetVelocity) + ", " +
                          std::to_string(motor.force) + ") on \"" + gameObject().name() + "\"");
    motor_ = motor;
}

float HingeJoint::angle() const {
    if (!holding()) return 0;
    return wrapPi(sense() * revolute(box2dJoint())->GetJointAngle()) * kRadToDeg;
}

float HingeJoint::velocity() const {
    if (!holding()) return 0;
    return sense() * revolute(box2dJoint())->GetJointSpeed() * kRadToDeg;
}

b2Joint* HingeJoint::createJoint(b2World& world, b2Body* connected, b2Body* own, const Vec3& worldAnchor) {
    b2RevoluteJointDef def;
    def.Initialize(connected, own, toB2(worldAnchor));
    def.collideConnected = enableCollision();
    b2Joint* j = world.CreateJoint(&def);
    // Limits and drive go on through the same paths as later changes.
    auto* r = revolute(j);
    float lo = sense() * limits_.min * kDegToRad, hi = sense() * limits_.max * kDegToRad;
    r->SetLimits(std::min(lo, hi), std::max(lo, hi));
    r->EnableLimit(useLimits_);
    return j;
}

void HingeJoint::applyLimits() {
    if (!holding()) return;
    auto* r = revolute(box2dJoint());
    float lo = sense() * limits_.min * kDegToRad, hi = sense() * limits_.max * kDegToRad;
    r->SetLimits(std::min(lo, hi), std::max(lo, hi));
    r->EnableLimit(useLimits_);
}

void HingeJoint::beforeStep(float dt) { applyDrive(dt); }

void HingeJoint::applyDrive(float dt) {
    auto* r = revolute(box2dJoint());
    if (useMotor_) {
        float target = sense() * motor_.targetVelocity * kDegToRad;
        float torque = torqueToB2(motor_.force);
        if (motor_.freeSpin && target != 0) {
            // Free spin: never brake a joint already turning at least as fast the same way.
            float speed = r->GetJointSpeed();
            if (speed * std::copysign(1.0f, target) >= std::fabs(target)) torque = 0;
        }
        r->SetMaxMotorTorque(torque);
        r->SetMotorSpeed(target);
        r->EnableMotor(true);
        return;
    }
    if (useSpring_ && spring_.spring > 0) {
        if (!r->GetBodyA()->IsAwake() && !r->GetBodyB()->IsAwake()) return; // at rest: leave it be
        float error = wrapPi(sense() * spring_.targetPosition * kDegToRad - r->GetJointAngle());
        float tau = std::max(kSpringSteps * dt, spring_.damper / spring_.spring);
        float speed = std::fabs(error) < kHoldAngle ? 0.0f : error / tau;
        r->SetMaxMotorTorque(torqueToB2(spring_.spring));
        // Box2D wakes both bodies on every new speed; a part held at its target, or held off it
        // (pressed into the ground, sagging under a load), may sleep.
        if (!r->IsMotorEnabled() || (std::fabs(speed - r->GetMotorSpeed()) > kRestingSpeed && !heldOff(speed)))
            r->SetMotorSpeed(speed);
        r->EnableMotor(true);
        return;
    }
    r->EnableMotor(false);
}

// True when the spring is pressing a part that does not move (a limb against the ground or under
// a load it cannot lift) and `speed` asks for the same push: the motor already gives all the
// torque it has that way, so the jitter of the error changes nothing and need not wake the part.
bool HingeJoint::heldOff(float speed) const {
    auto* r = revolute(box2dJoint());
    float invDt = lastInvDt();
    if (invDt <= 0) return false;
    float turning = r->GetJointSpeed();
    if (std::fabs(turning) > kHeldSpeed) return false;
    float push = r->GetMotorTorque(invDt);
    if (std::fabs(push) < kFullTorque * r->GetMaxMotorTorque()) return false;
    float before = r->GetMotorSpeed() - turning, now = speed - turning;
    return before * push > 0 && now * push > 0 && std::fabs(now) >= 0.5f * std::fabs(before);
}

float HingeJoint::constraintTorque(float invDt) const {
    if (!holding()) return 0;
    auto* r = revolute(box2dJoint());
    return r->GetReactionTorque(invDt) - r->GetMotorTorque(invDt);
}

} // namespace wd
