#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>

namespace wd {

// Critically damped smoothing towards a target; the caller keeps `velocity` between steps.
// The change is clamped to topSpeed * smoothTime (by length for vectors), and the result never
// overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float topSpeed = std::numeric_limits<float>::infinity());
glm::vec2 smoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime, float deltaTime,
                     float topSpeed = std::numeric_limits<float>::infinity());
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime,
                     float topSpeed = std::numeric_limits<float>::infinity());

} // namespace wd
