/*
 * Float records of two and three components that convert to and from glm vectors. They default to
 * zero, and conversion from glm is explicit, so it can't happen unnoticed. Equality compares the
 * components exactly, with no tolerance.
 */
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Plain vector records as they are stored in level and replay files.
struct CustomVector2 {
    float X = 0;
    float Y = 0;

    CustomVector2() = default;
    CustomVector2(float x, float y) : X(x), Y(y) {}
    explicit CustomVector2(glm::vec2 v) : X(v.x), Y(v.y) {}
    glm::vec2 toVector() const { return {X, Y}; }
    bool operator==(const CustomVector2&) const = default;
};

struct CustomVector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;

    CustomVector3() = default;
    CustomVector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
    explicit CustomVector3(glm::vec3 v) : X(v.x), Y(v.y), Z(v.z) {}
    glm::vec3 toVector() const { return {X, Y, Z}; }
    bool operator==(const CustomVector3&) const = default;
};
