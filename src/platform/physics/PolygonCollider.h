#pragma once
#include "platform/physics/Collider.h"

#include <vector>

namespace wd {

// A convex polygon of 3 to 8 points in the object's local space (any winding; the convex hull
// of the points is used). Fewer than 3 distinct points, or more than 8, is refused with an error.
class PolygonCollider : public Collider {
public:
    PolygonCollider() = default;
    explicit PolygonCollider(std::vector<Vec2> points) : points_(std::move(points)) {}

    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

protected:
    void buildShapes(ShapeBuilder& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace wd
