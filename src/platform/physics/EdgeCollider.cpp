/*
 * Stores the points and flags of a line and rebuilds its fixtures through the base class after
 * each change.
 */
#include "platform/physics/EdgeCollider.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ShapeBuilder.h"

#include <cmath>

namespace wd {

void EdgeCollider::setPoints(std::vector<Vec2> points) {
    // All points are checked before any is stored: one NaN among three refuses the whole list and
    // keeps the old line.
    for (const Vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Log::error("physics: refused a non-finite edge point on \"" + gameObject().name() + "\"");
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider::setLoop(bool loop) {
    loop_ = loop;
    shapeChanged();
}

void EdgeCollider::setOneSided(bool oneSided) {
    oneSided_ = oneSided;
    shapeChanged();
}

void EdgeCollider::buildShapes(ShapeBuilder& out) const { out.chain(points_, loop_, oneSided_); }

} // namespace wd
