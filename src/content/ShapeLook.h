#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace wd {
class GameObject;
class SpriteRenderer;
} // namespace wd

namespace content {

// A vector shape of item data: what a vehicle part or a kit is made of and how it looks.
// {"shape": "box" | "circle" | "capsule" | "polygon", "size": [w, h] or "points": [[x, y], ...],
//  "pos": [x, y], "angle": degrees, "color": "RRGGBB", "outline": "RRGGBB", "order": n}
struct ShapeLook {
    std::string shape = "box";
    wd::Vec2 size{1, 1};
    std::vector<wd::Vec2> points; // polygon, around the shape's position
    wd::Vec2 pos{0, 0};
    float angle = 0;
    wd::Color color = wd::Color::white();
    bool outlined = true;
    wd::Color outlineColor = wd::Color::bytes(40, 36, 34);
    int order = 0;
};

// Reads a shape; `defaultOrder` applies when the data names none.
ShapeLook readShape(const nlohmann::json& j, const std::string& what, int defaultOrder = 0);
// The collider of the shape on `object`, centred on the object.
void addShapeCollider(wd::GameObject& object, const ShapeLook& look);
// A sprite child of `parent` drawing the shape at its position and angle.
wd::SpriteRenderer* addShapeSprite(wd::GameObject& parent, const std::string& name, const ShapeLook& look);
// The "look" list of extra shapes, each drawn as a sprite child of `parent`.
void addLooks(wd::GameObject& parent, const nlohmann::json& j, const std::string& what, int defaultOrder);

} // namespace content
