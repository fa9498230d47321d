#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Contact;

namespace wd {

class Collider;
class Joint;
class PhysicsWorld;

// A rigid body held in the z = 0 plane. Dynamic bodies are moved by the physics step and write
// their pose back to the transform; kinematic bodies follow their transform (set directly or
// through the parent chain) and push dynamic bodies; poses set on the transform from outside
// are picked up before the next step. The colliders of this object and of its children that
// have no body of their own make up the body's shape.
//
// Units: positions in world units, velocities in units / s, angular velocity in radians / s
// about the view axis (z), mass in mass units. Non-finite arguments are refused with an error.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass); // > 0; the inertia follows the colliders' shapes
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic); // turning kinematic stops the body where it is
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // The fastest the body may spin, radians / s (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return hasFlag(constraints_, RigidbodyConstraints::FreezeRotationZ); }
    void setFreezeRotation(bool freeze);

    // Continuous collision against other moving bodies as well as static ones. Off by default:
    // small fast bodies switch it on by themselves for the steps they need it.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const; // (0, 0, radians / s)
    void setAngularVelocity(const Vec3& w);
    Vec3 getPointVelocity(const Vec3& worldPoint) const;

    // The body's pose (the transform's world pose after the last step).
    Vec3 position() const;
    void setPosition(const Vec3& p); // teleports, keeping the velocity
    Quat rotation() const;
    void setRotation(const Quat& q);
    // Moves a kinematic body to the pose over the next step, pushing what is in its way; a
    // dynamic body is placed there at once.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);
    Vec3 worldCenterOfMass() const;
    Vec3 centerOfMass() const; // relative to the body's position, in world axes
    float inertia() const;     // mass * units^2, about the centre of mass

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force); // z = counter-clockwise
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force) { addTorque(torque, mode); }
    // A blast at `position`: bodies whose colliders lie within `radius` are pushed away from it,
    // falling off linearly from the full `force` at the blast to nothing at `radius` (measured to
    // the closest point of the body's colliders). `upwardsModifier` moves the blast's centre down
    // by that much for the direction, so the push also lifts.
    void addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // Internal: the Box2D body (null while the object is inactive or no world runs).
    b2Body* box2dBody() const { return body_; }
    const std::vector<Collider*>& attachedColliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Joint;

    bool checkBody(const char* what) const;
    void createBody();
    void destroyBody();
    void applyType();
    void updateMassData();
    void attachCollider(Collider* c);
    void detachCollider(Collider* c);
    void applyForceTo(const Vec3& force, const Vec3* worldPoint, ForceMode mode);
    void clampAngularVelocity();
    void syncFromTransform(float dt);
    void writeToTransform();
    // Tells the world this body may be awake or have changed, so the next step looks at it.
    void stir();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool continuous_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vec3 pendingVelocity_{0, 0, 0};
    float pendingAngular_ = 0;
    // Pose bookkeeping against the transform.
    uint64_t syncedVersion_ = 0;
    Quat baseRotation_{1, 0, 0, 0}; // the part of the rotation that is not about z (flips)
    bool hasMoveTarget_ = false;
    Vec3 movePosition_{0, 0, 0};
    float moveAngle_ = 0; // radians
    Vec3 frozenPosition_{0, 0, 0};
    // The transform's world z, which the world's moves keep: turns about z leave it as it is, and
    // any other change to the transform is seen before the next step and read again.
    float planeZ_ = 0;
    float minExtent_ = 0.5f;
    int depth_ = 0;
    bool externalChange_ = false; // the transform was set from outside since the last step
    bool active_ = false;         // in the world's list of bodies that may be awake
    size_t order_ = 0;            // place in the world's parents-first body order
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    // The body's touching Box2D contacts, so stays are read without walking the ones that
    // merely overlap. `first`: this body is the contact's first.
    struct TouchingContact {
        b2Contact* contact;
        b2Body* other;
        bool first;
    };
    std::vector<TouchingContact> touching_;
};

} // namespace wd
