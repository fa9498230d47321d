/*
 * Holds a circle's radius and centre for the base class, which asks for them through buildShapes
 * each time it makes fixtures.
 */
#include "platform/physics/CircleCollider.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ShapeBuilder.h"

namespace wd {

void CircleCollider::setRadius(float radius) {
    // A refused radius returns before the store, so the old one stays in use; 0 passes.
    if (!finite(radius) || radius < 0)
        return Log::error("physics: refused circle radius " + std::to_string(radius) + " on \"" + gameObject().name() + "\"");
    radius_ = radius;
    shapeChanged();
}

void CircleCollider::setCenter(const Vec3& center) {
    if (!finite(center)) return Log::error("physics: refused a non-finite circle centre on \"" + gameObject().name() + "\"");
    center_ = center;
    shapeChanged();
}

void CircleCollider::buildShapes(ShapeBuilder& out) const { out.circle(center_, radius_); }

} // namespace wd
