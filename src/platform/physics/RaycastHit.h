#pragma once
#include "platform/core/Math.h"

namespace wd {

class Collider;
class Rigidbody;
class Transform;

// A ray query result in world units.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, or none
    Transform* transform = nullptr; // the collider's object
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

} // namespace wd
