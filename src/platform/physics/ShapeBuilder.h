#pragma once
#include "platform/core/Math.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>

#include <memory>
#include <string>
#include <vector>

namespace wd {

class Transform;

// Turns a collider's shape, described in its object's local space, into Box2D shapes in the
// frame of the body that carries it (metres), through the object's full world transform: parent
// scales, rotations and flips all apply. Refuses degenerate or non-finite shapes with an error.
class ShapeBuilder {
public:
    ShapeBuilder(const Transform& object, const b2Transform& bodyFrame, std::string owner);

    void circle(const Vec3& localCenter, float localRadius);
    void box(const Vec3& localCenter, const Vec3& localSize);
    void polygon(const std::vector<Vec2>& localPoints);
    void capsule(const Vec3& localCenter, float localRadius, float localHeight, int direction);
    void chain(const std::vector<Vec2>& localPoints, bool loop, bool oneSided);

    std::vector<std::unique_ptr<b2Shape>>& shapes() { return shapes_; }

private:
    b2Vec2 toBody(const Vec3& local) const;
    bool addPolygon(const b2Vec2* points, int count);
    void refuse(const std::string& why) const;

    const Transform& object_;
    b2Transform frame_;
    std::string owner_;
    std::vector<std::unique_ptr<b2Shape>> shapes_;
};

} // namespace wd
