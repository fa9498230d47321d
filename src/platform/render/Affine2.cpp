/*
 * Reads a transform's effect on the x-y plane from three mapped points, and measures or inverts
 * the resulting map.
 */
#include "platform/render/Affine2.h"

#include "platform/core/Transform.h"

#include <cmath>

namespace wd {

float Affine2::scale() const { return std::sqrt(std::fabs(determinant())); }

Affine2 Affine2::inverse() const {
    float d = determinant();
    // A map flattened by a zero scale has no inverse; the identity is returned instead.
    if (std::fabs(d) < 1e-12f) return Affine2{};
    Vec2 ix(ay.y / d, -ax.y / d);
    Vec2 iy(-ay.x / d, ax.x / d);
    Affine2 inv{Vec2(0, 0), ix, iy};
    // Needs the inverse axes already set, so that the old origin maps to zero.
    inv.origin = -inv.applyVector(origin);
    return inv;
}

Affine2 Affine2::of(const Transform& t) {
    Vec3 o = t.transformPoint(Vec3(0, 0, 0));
    Vec3 x = t.transformPoint(Vec3(1, 0, 0));
    Vec3 y = t.transformPoint(Vec3(0, 1, 0));
    return Affine2{Vec2(o), Vec2(x - o), Vec2(y - o)};
}

} // namespace wd
