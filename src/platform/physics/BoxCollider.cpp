/*
 * Checks and stores a box's size and centre, then has the base class rebuild the fixtures, which
 * reads them back through buildShapes.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ShapeBuilder.h"

namespace wd {

void BoxCollider::setSize(const Vec3& size) {
    if (!finite(size)) return Log::error("physics: refused a non-finite box size on \"" + gameObject().name() + "\"");
    size_ = size;
    // The new value is stored first because the rebuild started here reads size_.
    shapeChanged();
}

void BoxCollider::setCenter(const Vec3& center) {
    if (!finite(center)) return Log::error("physics: refused a non-finite box centre on \"" + gameObject().name() + "\"");
    center_ = center;
    shapeChanged();
}

void BoxCollider::buildShapes(ShapeBuilder& out) const { out.box(center_, size_); }

} // namespace wd
