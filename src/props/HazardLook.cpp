/*
 * Builds the vector shapes that hazards are drawn with. The outline makers return points in a unit
 * square centred on the origin, and shape and shapeOn stretch them to the wanted size. shape only
 * makes and places a child, then leaves the sprite itself to shapeOn, so both follow the same
 * sizing rule.
 */
#include "props/HazardLook.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace look {

wd::SpriteRenderer* shapeOn(wd::GameObject& object, wd::ShapeStyle style, wd::Vec2 size, wd::Color color, int order) {
    // Outlines are drawn in the unit square here; a polygon's points are its size in local units.
    if (style.kind == wd::ShapeKind::Polygon)
        for (wd::Vec2& point : style.points) point *= size;
    auto* sprite = object.addComponent<wd::SpriteRenderer>();
    sprite->setShape(std::move(style));
    sprite->setSize(size);
    sprite->color = color;
    sprite->sortingOrder = order;
    return sprite;
}

wd::SpriteRenderer* shape(wd::GameObject& parent, const std::string& name, wd::ShapeStyle style, wd::Vec2 size, wd::Color color,
                          wd::Vec2 at, int order, float angle) {
    // The child takes the parent's layer, and its position and angle are local, so it moves and
    // turns with the parent.
    wd::GameObject* child = wd::GameObject::create(name, &parent.transform());
    child->setLayer(parent.layer());
    child->transform().setLocalPosition(wd::Vec3(at, 0));
    if (angle != 0) child->transform().setLocalAngleZ(angle);
    return shapeOn(*child, std::move(style), size, color, order);
}

// Three points per tooth: root, tip, next root. With 8 teeth the step is 45 degrees, so the first
// tooth has its root at 0, its tip at 24.75 and its far root at 31.5. Tips lie 0.5 from the
// centre, which makes the wheel 1 across before scaling.
std::vector<wd::Vec2> gear(int teeth, float innerRadius) {
    std::vector<wd::Vec2> points;
    const float step = 2 * float(M_PI) / float(teeth);
    for (int i = 0; i < teeth; ++i) {
        const float a = float(i) * step;
        // A tooth leans forward like a saw's: its tip ahead of its root.
        points.push_back({0.5f * innerRadius * std::cos(a), 0.5f * innerRadius * std::sin(a)});
        points.push_back({0.5f * std::cos(a + step * 0.55f), 0.5f * std::sin(a + step * 0.55f)});
        points.push_back({0.5f * innerRadius * std::cos(a + step * 0.7f), 0.5f * innerRadius * std::sin(a + step * 0.7f)});
    }
    return points;
}

std::vector<wd::Vec2> zigzag(int coils, float thickness) {
    std::vector<wd::Vec2> top, bottom;
    const int n = coils * 2;
    for (int i = 0; i <= n; ++i) {
        const float x = -0.5f + float(i) / float(n);
        // The ends sit on the axis and the bends alternate. Pulling each bend in by the thickness
        // keeps the band's edge within 0.5: at thickness 0.1 a bend is at 0.4 and its edge at 0.5.
        // `coils` must be at least 1, because n divides x.
        const float y = (i == 0 || i == n) ? 0.0f : (i % 2 ? 0.5f - thickness : -0.5f + thickness);
        top.push_back({x, y + thickness});
        bottom.push_back({x, y - thickness});
    }
    std::vector<wd::Vec2> points = top;
    // The lower edge is added backwards so the outline runs round the band without crossing
    // itself.
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) points.push_back(*it);
    return points;
}

std::vector<wd::Vec2> chevron(float t) {
    return {{-0.5f, 0.5f}, {-0.5f + t, 0.5f}, {0.5f, 0}, {-0.5f + t, -0.5f}, {-0.5f, -0.5f}, {0.5f - t, 0}};
}

// An amount of 0 keeps the colour and 1 gives black; alpha is left as it is.
wd::Color darker(wd::Color c, float amount) { return wd::Color(c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a); }

wd::ShapeStyle outlined(wd::ShapeStyle style, float width) { return style.withOutline(width, wd::Color::bytes(30, 30, 34)); }

} // namespace look
