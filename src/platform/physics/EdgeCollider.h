#pragma once
#include "platform/physics/Collider.h"

#include <vector>

namespace wd {

// A line of connected segments through `points` (object space), for ground and walls. Bodies
// slide over the joints between segments smoothly. Two-sided by default; a one-sided line is
// solid only on the left of its direction (a line drawn left to right is solid from above).
// With `loop` the last point joins the first.
class EdgeCollider : public Collider {
public:
    EdgeCollider() = default;
    explicit EdgeCollider(std::vector<Vec2> points, bool loop = false) : points_(std::move(points)), loop_(loop) {}

    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool oneSided() const { return oneSided_; }
    void setOneSided(bool oneSided);

protected:
    void buildShapes(ShapeBuilder& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    bool loop_ = false;
    bool oneSided_ = false;
};

} // namespace wd
