#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

class b2Joint;
class b2Body;
class b2World;

namespace wd {

class PhysicsWorld;
class Rigidbody;

// A constraint between this object's Rigidbody and `connectedBody` (or the fixed world when
// there is none). It takes hold when both bodies are in the world, at the poses they have then.
// A joint whose constraint force exceeds `breakForce` or whose constraint torque exceeds
// `breakTorque` is removed after the step: the components of its object hear
// onJointBreak(force) and the joint component is destroyed.
class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    // The anchor in this object's local space (default the origin).
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& localAnchor);
    // The anchor in the connected body's local space (the world without one); worked out from
    // `anchor` when the joint takes hold unless auto-configuration is off.
    Vec3 connectedAnchor() const;
    void setConnectedAnchor(const Vec3& anchor);
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on) { autoConnectedAnchor_ = on; }

    // Mass * units / s^2 and mass * units^2 / s^2; infinite by default.
    float breakForce() const { return breakForce_; }
    void setBreakForce(float force);
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float torque);
    // Whether the two joined bodies collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    // Kept for templates that set it; the solver needs no pre-processing switch.
    bool enablePreprocessing() const { return preprocessing_; }
    void setEnablePreprocessing(bool on) { preprocessing_ = on; }

    // The constraint force and torque of the last step, on this body.
    Vec3 currentForce() const;
    Vec3 currentTorque() const;
    bool isBroken() const { return broken_; }
    // Internal: the Box2D joint (null until it has taken hold).
    b2Joint* box2dJoint() const { return joint_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    Joint() = default;
    // Makes the Box2D joint between `connected` (or the world's fixed body) and `own`; anchors in
    // Box2D world coordinates.
    virtual b2Joint* createJoint(b2World& world, b2Body* connected, b2Body* own, const Vec3& worldAnchor) = 0;
    // Called before every step while the joint holds (springs, free-spinning motors).
    virtual void beforeStep(float dt) {}
    // Constraint torque that counts against breakTorque (motor torque does not).
    virtual float constraintTorque(float invDt) const;
    void rebuild();
    bool holding() const { return joint_ != nullptr; }
    // 1 / the length of the last (sub-)step solved, 0 before the first.
    float lastInvDt() const { return lastInvDt_; }
    static bool finite(float v);

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool tryCreate();
    void release(); // drops the Box2D joint, keeps the settings
    bool checkBreak(float invDt, float& reported);

    PhysicsWorld* world_ = nullptr;
    Rigidbody* own_ = nullptr;
    Ref<Rigidbody> connected_;
    Rigidbody* connectedRaw_ = nullptr; // body whose joint list has us
    b2Joint* joint_ = nullptr;
    Vec3 anchor_{0, 0, 0};
    Vec3 connectedAnchor_{0, 0, 0};
    bool connectedAnchorSet_ = false;
    bool autoConnectedAnchor_ = true;
    float breakForce_ = kInfinity;
    float breakTorque_ = kInfinity;
    bool enableCollision_ = false;
    bool preprocessing_ = true;
    bool broken_ = false;
    float lastInvDt_ = 0;
};

} // namespace wd
