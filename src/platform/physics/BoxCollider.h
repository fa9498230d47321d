#pragma once
#include "platform/physics/Collider.h"

namespace wd {

// A box of `size` (x, y used) centred at `center`, in the object's local space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0)) : size_(size), center_(center) {}

    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

protected:
    void buildShapes(ShapeBuilder& out) const override;

private:
    Vec3 size_{1, 1, 1};
    Vec3 center_{0, 0, 0};
};

} // namespace wd
