#pragma once
#include "platform/physics/Joint.h"

namespace wd {

// A pin: the bodies turn about the anchor on the view axis. The angle is this body's turn
// relative to the connected body since the joint took hold, in degrees, counter-clockwise
// positive (`axis` with a negative z reverses the sense of angles, limits, springs and motors).
//
// The spring drives the angle to its target by a torque-limited servo that closes a part of the
// error each step, so strong springs hold firmly and never overshoot into instability. The motor
// takes precedence when both are on. Neither counts against breakTorque.
class HingeJoint : public Joint {
public:
    HingeJoint() = default;

    const Vec3& axis() const { return axis_; }
    void setAxis(const Vec3& axis);

    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    const JointLimits& limits() const { return limits_; }
    void setLimits(const JointLimits& limits);

    bool useSpring() const { return useSpring_; }
    void setUseSpring(bool on);
    const JointSpring& spring() const { return spring_; }
    void setSpring(const JointSpring& spring);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    const JointMotor& motor() const { return motor_; }
    void setMotor(const JointMotor& motor);

    // Degrees, and degrees per second (0 while the joint does not hold).
    float angle() const;
    float velocity() const;

protected:
    b2Joint* createJoint(b2World& world, b2Body* connected, b2Body* own, const Vec3& worldAnchor) override;
    void beforeStep(float dt) override;
    float constraintTorque(float invDt) const override;

private:
    float sense() const { return axis_.z < 0 ? -1.0f : 1.0f; }
    void applyLimits();
    void applyDrive(float dt);
    bool heldOff(float speed) const;

    Vec3 axis_{0, 0, 1};
    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
    bool useMotor_ = false;
    JointMotor motor_;
};

} // namespace wd
