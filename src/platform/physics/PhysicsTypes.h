#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <limits>

namespace wd {

// A set of layers (bit n = layer n), for collision rules and queries.
using LayerMask = uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Every layer except "Ignore Raycast" (layer 2): what ray casts see unless told otherwise.
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr LayerMask layerBit(int layer) { return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u; }

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How a force or torque argument is read.
enum class ForceMode {
    Force,          // mass * units / s^2, spread over the next step
    Acceleration,   // units / s^2, whatever the mass
    Impulse,        // mass * units / s, at once
    VelocityChange, // units / s, at once, whatever the mass
};

// Which motions a body may not make. Bodies live in the z = 0 plane, so z position and rotation
// about x and y are always frozen; the flags for them are accepted and change nothing.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) { return RigidbodyConstraints(~uint32_t(a) & 126u); }
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) { return (uint32_t(set) & uint32_t(flag)) != 0; }

// Whether queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// An axis-aligned box in world units. Shapes are flat, so the z extent is given as the smaller
// of the x and y extents: a shape counts as thick as it is narrow.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(const Vec3& p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
};

// Hinge limits in degrees, relative to the pose the joint was made in.
struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
};

// A hinge spring: drives the joint angle to `targetPosition` (degrees) with torque up to `spring`
// (mass * units^2 / s^2); `damper` (the same per radian per second) slows the approach.
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

// A hinge motor: turns at `targetVelocity` degrees per second with torque up to `force`; with
// `freeSpin` it only ever speeds the joint up, never brakes it.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
};

} // namespace wd
