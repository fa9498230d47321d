#pragma once
#include "platform/physics/Collider.h"

namespace wd {

// A circle (the flat form of a sphere) of `radius` at `center`, in the object's local space; the
// radius scales with the larger of the x and y scales.
class CircleCollider : public Collider {
public:
    CircleCollider() = default;
    explicit CircleCollider(float radius, const Vec3& center = Vec3(0)) : radius_(radius), center_(center) {}

    float radius() const { return radius_; }
    void setRadius(float radius);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

protected:
    void buildShapes(ShapeBuilder& out) const override;

private:
    float radius_ = 0.5f;
    Vec3 center_{0, 0, 0};
};

} // namespace wd
