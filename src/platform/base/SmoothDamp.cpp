/*
 * Moves a value towards a target by one time step as a damped spring, for floats and for 2D and 3D
 * vectors. All forms take their stiffness and decay from one helper, then limit the distance, step
 * the velocity and stop at the target. The velocity reference is the only state kept between
 * steps, so each smoothed value needs its own.
 */
#include "platform/base/SmoothDamp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace wd {
namespace {

struct DampFactors {
    float omega;
    float decay;
};

DampFactors factors(float& smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return {omega, decay};
}

template <class V>
V dampVector(V current, V target, V& velocity, float smoothTime, float deltaTime, float topSpeed) {
    auto [omega, decay] = factors(smoothTime, deltaTime);
    const V originalTarget = target;
    V change = current - target;
    if (std::isfinite(topSpeed)) {
        float maxChange = topSpeed * smoothTime;
        float length = glm::length(change);
        // Scaling by length keeps the direction, which clamping each component would bend.
        if (length > maxChange && length > 0.0f) change = change / length * maxChange;
    }
    target = current - change;
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // A positive dot product means the step went past the target, so it lands there and drops its
    // velocity.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = V(0.0f);
    }
    return output;
}

} // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float topSpeed) {
    auto [omega, decay] = factors(smoothTime, deltaTime);
    const float originalTarget = target;
    float change = current - target;
    if (std::isfinite(topSpeed)) {
        float maxChange = topSpeed * smoothTime;
        change = std::clamp(change, -maxChange, maxChange);
    }
    // A shortened change needs a nearer target: from 0 towards 10 with a limit of 2, change is -2
    // and this step aims at 2.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

glm::vec2 smoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime, float deltaTime,
                     float topSpeed) {
    return dampVector(current, target, velocity, smoothTime, deltaTime, topSpeed);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime,
                     float topSpeed) {
    return dampVector(current, target, velocity, smoothTime, deltaTime, topSpeed);
}

} // namespace wd
