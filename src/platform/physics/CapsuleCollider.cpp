/*
 * Keeps a capsule's measures and hands them to the builder whenever the base class makes fixtures;
 * a refused value leaves the old shape standing.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ShapeBuilder.h"

namespace wd {

void CapsuleCollider::setRadius(float radius) {
    // NaN compares false with 0, so the finite test is what stops it; 0 itself is accepted.
    if (!finite(radius) || radius < 0)
        return Log::error("physics: refused capsule radius " + std::to_string(radius) + " on \"" + gameObject().name() + "\"");
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!finite(height) || height < 0)
        return Log::error("physics: refused capsule height " + std::to_string(height) + " on \"" + gameObject().name() + "\"");
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    // Any value but 0 means the y axis, so 2 is stored as 1.
    direction_ = direction == 0 ? 0 : 1;
    shapeChanged();
}

void CapsuleCollider::setCenter(const Vec3& center) {
    if (!finite(center)) return Log::error("physics: refused a non-finite capsule centre on \"" + gameObject().name() + "\"");
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::buildShapes(ShapeBuilder& out) const { out.capsule(center_, radius_, height_, direction_); }

} // namespace wd
