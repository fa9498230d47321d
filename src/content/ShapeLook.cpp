/*
 * Reads a shape description from JSON and turns it into a collider, a sprite child or a list of
 * decorative sprites. readShape does the validation, and the two add functions then branch on the
 * shape name with box as the fallback, so they rely on a ShapeLook that has passed through it.
 * addLooks chains reading and drawing for each entry of a "look" list.
 */
#include "content/ShapeLook.h"

#include "content/JsonFile.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace content {

ShapeLook readShape(const nlohmann::json& j, const std::string& what, int defaultOrder) {
    ShapeLook s;
    s.shape = text(j, "shape", what, "box");
    if (s.shape == "polygon") {
        auto it = j.find("points");
        if (it == j.end() || !it->is_array() || it->size() < 3 || it->size() > 8)
            throw ContentError(what + ": a polygon has \"points\", 3 to 8 pairs");
        for (const auto& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw ContentError(what + ": polygon points are pairs of numbers");
            s.points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        // A polygon gets its size from the bounds of its points: (-1, 0), (1, 0) and (0, 2) give 2
        // by 2. The points stay as given and are not recentred.
        wd::Vec2 lo = s.points[0], hi = s.points[0];
        for (auto p : s.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        s.size = hi - lo;
    } else if (s.shape == "box" || s.shape == "circle" || s.shape == "capsule") {
        s.size = vec2(j, "size", what);
        if (s.size.x <= 0 || s.size.y <= 0) throw ContentError(what + ": \"size\" must be positive");
    } else {
        throw ContentError(what + ": unknown shape \"" + s.shape + "\" (box, circle, capsule or polygon)");
    }
    if (j.contains("pos")) s.pos = vec2(j, "pos", what);
    s.angle = number(j, "angle", what, 0);
    if (j.contains("color")) s.color = color(j, "color", what);
    // "outline" is either a switch or a colour: false drops the outline, true keeps the default
    // colour, and a colour string replaces it.
    if (j.contains("outline")) {
        if (j["outline"].is_boolean()) s.outlined = j["outline"].get<bool>();
        else s.outlineColor = color(j, "outline", what);
    }
    s.order = int(number(j, "order", what, float(defaultOrder)));
    return s;
}

// Position and angle are ignored here, so the caller must already have placed `object`. Circles
// and capsules take their radius from half the width.
void addShapeCollider(wd::GameObject& object, const ShapeLook& look) {
    if (look.shape == "circle") object.addComponent<wd::CircleCollider>(look.size.x * 0.5f);
    else if (look.shape == "capsule") object.addComponent<wd::CapsuleCollider>(look.size.x * 0.5f, look.size.y, 1);
    else if (look.shape == "polygon") object.addComponent<wd::PolygonCollider>(look.points);
    else object.addComponent<wd::BoxCollider>(wd::Vec3(look.size, 1));
}

wd::SpriteRenderer* addShapeSprite(wd::GameObject& parent, const std::string& name, const ShapeLook& look) {
    wd::GameObject* object = wd::GameObject::create(name, &parent.transform());
    // The child takes the parent's layer as it is now, so the parent's layer must be set before
    // its sprites are added.
    object->setLayer(parent.layer());
    object->transform().setLocalPosition(wd::Vec3(look.pos, 0));
    object->transform().setLocalRotation(wd::rotationZ(look.angle));
    auto* sprite = object->addComponent<wd::SpriteRenderer>();
    wd::ShapeStyle style;
    if (look.shape == "circle") style = wd::ShapeStyle::ellipse();
    else if (look.shape == "capsule") style = wd::ShapeStyle::capsule();
    else if (look.shape == "polygon") style = wd::ShapeStyle::polygon(look.points);
    else style = wd::ShapeStyle::roundedRect(std::min(look.size.x, look.size.y) * 0.15f);
    // The outline is 8% of the shorter side, held between 0.03 and 0.08: a 0.5 by 2 shape gets
    // 0.04, and from a shorter side of 1 upwards it stays at 0.08.
    if (look.outlined) style.withOutline(std::clamp(std::min(look.size.x, look.size.y) * 0.08f, 0.03f, 0.08f), look.outlineColor);
    sprite->setShape(style);
    sprite->setSize(look.size);
    sprite->color = look.color;
    sprite->sortingOrder = look.order;
    return sprite;
}

void addLooks(wd::GameObject& parent, const nlohmann::json& j, const std::string& what, int defaultOrder) {
    auto it = j.find("look");
    if (it == j.end()) return;
    if (!it->is_array()) throw ContentError(what + ": \"look\" must be a list of shapes");
    int n = 0;
    for (const auto& l : *it) {
        // The index appears in both the error text and the sprite's name, so it is advanced only
        // on the next line, after both have used the same value.
        const ShapeLook look = readShape(l, what + " look " + std::to_string(n), defaultOrder);
        addShapeSprite(parent, parent.name() + "Look" + std::to_string(n++), look);
    }
}

} // namespace content
