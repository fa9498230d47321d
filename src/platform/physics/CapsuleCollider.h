#pragma once
#include "platform/physics/Collider.h"

namespace wd {

// A capsule `height` long end to end (caps included) of `radius`, along the local x axis
// (direction 0) or y axis (direction 1, the default), centred at `center`.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const Vec3& center = Vec3(0))
        : radius_(radius), height_(height), direction_(direction == 0 ? 0 : 1), center_(center) {}

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

protected:
    void buildShapes(ShapeBuilder& out) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
    Vec3 center_{0, 0, 0};
};

} // namespace wd
