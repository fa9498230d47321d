/*
 * Holds a polygon's local points and hands them to the shape builder.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ShapeBuilder.h"

#include <cmath>

namespace wd {

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    // The whole list is checked before anything is stored, so a refused list leaves the old shape
    // standing.
    for (const Vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Log::error("physics: refused a non-finite polygon point on \"" + gameObject().name() + "\"");
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider::buildShapes(ShapeBuilder& out) const { out.polygon(points_); }

} // namespace wd
