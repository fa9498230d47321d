/*
 * Scatters a layer's existing child shapes at random over a rectangle, showing as many as its area
 * calls for and drawing them in the player's chosen element. No children are created, so their
 * number is the upper limit.
 */
#include "core/RandomHexagon.h"

#include "core/CustomizeManager.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

// One shape per 4000 square units: 400 by 300 gives 30. Exact halves go to the even number, so
// 10000 / 4000 = 2.5 gives 2.
int RandomHexagon::shapeCount(wd::Vec2 boundX, wd::Vec2 boundY) {
    const double area = std::fabs(double(boundX.y) - boundX.x) * std::fabs(double(boundY.y) - boundY.x);
    return int(wd::roundHalfEven(area / 4000.0));
}

wd::ShapeStyle RandomHexagon::elementShape(const std::string& sprite) {
    // Corners lie on a circle of radius 0.5, one unit across. The turn is a fraction of a full
    // circle: 0.25 puts the triangle's first corner at 90 degrees, pointing up.
    auto ring = [](int corners, float turn) {
        std::vector<wd::Vec2> points;
        for (int i = 0; i < corners; ++i) {
            const float a = (float(i) / float(corners) + turn) * 2.0f * wd::kPi;
            points.push_back(wd::Vec2(std::cos(a), std::sin(a)) * 0.5f);
        }
        return wd::ShapeStyle::polygon(points);
    };
    if (sprite == "circle") return wd::ShapeStyle::ellipse();
    if (sprite == "triangle") return ring(3, 0.25f);
    if (sprite == "diamond") return ring(4, 0);
    if (sprite == "square") return wd::ShapeStyle::rect();
    return ring(6, 0); // "hexagon", and the fallback for a name we do not draw
}

void RandomHexagon::Reposition(wd::Vec2 boundX, wd::Vec2 boundY) {
    const int n = shapeCount(boundX, boundY);
    const Element element = CustomizeManager::element();
    const wd::ShapeStyle look = elementShape(element.sprite);
    int i = 0;
    for (wd::Transform* childTransform : transform().children()) {
        wd::GameObject* child = &childTransform->gameObject();
        const bool shown = i++ < n;
        child->setActive(shown);
        if (!shown) continue;
        if (auto* sprite = child->getComponent<wd::SpriteRenderer>()) {
            // A fresh copy for each child, because the points are scaled by that child's own size.
            wd::ShapeStyle style = look;
            style.outlineWidth = sprite->shape().outlineWidth;
            style.outlineColor = sprite->shape().outlineColor;
            // Polygon points are drawn as given: size them to the layer's shapes.
            for (wd::Vec2& point : style.points) point *= sprite->size();
            sprite->setShape(style);
        }
        child->transform().setLocalPosition({random_.range(boundX.x, boundX.y), random_.range(boundY.x, boundY.y), 0});
        child->transform().setLocalAngleZ(element.isRotate ? random_.range(0.0f, 360.0f) : 0.0f);
    }
}
