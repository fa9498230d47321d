#pragma once
#include "platform/core/Math.h"

#include <array>

namespace wd {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a contact, in world units. `normal` points from the other collider towards this
// one (the way this object is pushed); `separation` is negative while the shapes overlap.
struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

// What a contact callback receives, seen from the receiving object. Pointers are valid for the
// length of the callback.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, or none for level geometry
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;
    Collider* thisCollider = nullptr;
    // The other body's velocity minus this body's velocity at the moment of impact (units / s);
    // its length is the impact speed.
    Vec3 relativeVelocity{0, 0, 0};
    // Total impulse the contact applied in the step (mass * units / s), towards this object.
    Vec3 impulse{0, 0, 0};
    int contactCount = 0;
    std::array<ContactPoint, 2> contacts{};

    const ContactPoint& getContact(int index) const { return contacts[size_t(index)]; }
};

} // namespace wd
