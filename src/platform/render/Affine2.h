#pragma once
#include "platform/core/Math.h"

namespace wd {

class Transform;

// A 2D affine map p -> origin + p.x * ax + p.y * ay: the part of a transform that matters in the
// side view (the z axis is the view axis).
struct Affine2 {
    Vec2 origin{0, 0};
    Vec2 ax{1, 0};
    Vec2 ay{0, 1};

    Vec2 apply(Vec2 p) const { return origin + p.x * ax + p.y * ay; }
    Vec2 applyVector(Vec2 v) const { return v.x * ax + v.y * ay; }
    float determinant() const { return ax.x * ay.y - ax.y * ay.x; }
    // Average length scale (square root of the area factor).
    float scale() const;
    Affine2 inverse() const;
    // this ∘ other: apply `other` first.
    Affine2 operator*(const Affine2& other) const {
        return Affine2{apply(other.origin), applyVector(other.ax), applyVector(other.ay)};
    }

    // The world map of a transform (exact for any chain of parents, rotation and scale).
    static Affine2 of(const Transform& t);
};

} // namespace wd
