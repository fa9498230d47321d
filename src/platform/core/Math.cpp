#include "platform/core/Math.h"

#include <cmath>

namespace wd {

float angleZ(const Quat& q) {
    // Rotated x axis: works for any rotation that is (mostly) about z.
    Vec3 x = q * Vec3(1, 0, 0);
    float deg = std::atan2(x.y, x.x) * kRadToDeg;
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

float wrapAngle180(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

} // namespace wd
