#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace wd {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

// A rotation about the view axis (z) by `degrees`, counter-clockwise.
inline Quat rotationZ(float degrees) { return glm::angleAxis(degrees * kDegToRad, Vec3(0, 0, 1)); }

// The angle of a rotation about the view axis, in degrees within [0, 360).
float angleZ(const Quat& q);

// Wraps an angle in degrees into (-180, 180].
float wrapAngle180(float degrees);

} // namespace wd
