/*
 * Draws a level as flat shapes inside a small box. create makes the box and records its size and
 * depth, which the later steps rely on. SetMiniMap throws away the old plan, asks frameOf for the
 * centre and scale that fit the level, and adds one shape per object and a dot for the doll. The
 * shapes keep world units, measured from the frame's centre; the scale on their common root turns
 * them into UI units.
 */
#include "ui/MiniMapDisplay.h"

#include "content/EditorPropPrefabs.h"
#include "editor/EditorMap.h"
#include "platform/core/GameObject.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>
#include <string_view>

namespace {

// The colour and outline of each kind of object on the plan.
struct PlanLook {
    std::string_view kind;
    bool round;
    wd::Color color;
};

// An exact match on the name; an unlisted kind gets the grey look with an empty kind, which
// SetMiniMap names "Object". The table is static, so the returned reference stays valid after the
// call.
const PlanLook& lookOf(std::string_view kind) {
    static const PlanLook looks[] = {
        {"GROUND", false, wd::Color::bytes(132, 150, 176)},
        {"FAN", true, wd::Color::bytes(120, 200, 230)},
        {"SAW", true, wd::Color::bytes(226, 74, 74)},
        {"PISTON", false, wd::Color::bytes(200, 160, 90)},
        {"STEAM", false, wd::Color::bytes(220, 226, 236)},
        {"BOXING", true, wd::Color::bytes(230, 60, 60)},
        {"SPEEDUP", false, wd::Color::bytes(50, 187, 143)},
        {"BOUNCE", false, wd::Color::bytes(90, 220, 120)},
        {"ARROW_TURRET", false, wd::Color::bytes(170, 120, 220)},
        {"BLADE_TURRET", false, wd::Color::bytes(200, 110, 200)},
        {"PEDULUM", false, wd::Color::bytes(180, 180, 190)},
        {"TNT", false, wd::Color::bytes(245, 166, 35)},
        {"BRICK_WALL", false, wd::Color::bytes(190, 100, 70)},
    };
    static const PlanLook unknown{"", false, wd::Color::bytes(150, 160, 182)};
    for (const PlanLook& look : looks)
        if (look.kind == kind) return look;
    return unknown;
}

// The object's box at scale 1 (world units, centred on its position): its template's, or a small
// square for an id no template has (a file from a newer game).
wd::Vec2 footprintOf(const EditorObjectParameter& object) {
    const auto& templates = content::editorPropPrefabs();
    // The id is the index into the template list.
    if (object.id >= 0 && size_t(object.id) < templates.size()) return templates[size_t(object.id)].size.toVector();
    return {2, 2};
}

} // namespace

MiniMapDisplay* MiniMapDisplay::create(wd::Transform* parent, wd::Vec2 size) {
    const wd::Theme& th = wd::Theme::current();
    wd::UISprite* box =
        wd::UIBuilder::shape(parent, "MiniMap", wd::ShapeStyle::roundedRect(8).withOutline(th.outlineWidth, th.fieldOutline),
                             size, {0, 0}, th.field, wd::UIBuilder::depthAbove(parent));
    auto* display = box->gameObject().addComponent<MiniMapDisplay>();
    display->size_ = size;
    // One above the box, so the objects draw over it; the doll's dot goes one higher still.
    display->depth_ = box->depth + 1;
    return display;
}

MiniMapDisplay::Frame MiniMapDisplay::frameOf(const EditorMap& map) const {
    // The objects' own extent and the doll's start, with a little room: the bounds reach at least
    // 100 units from the doll, which would leave a small level a speck in a small box.
    wd::Vec2 lo{map.dollPostion.X, map.dollPostion.Y}, hi = lo;
    for (const auto& object : map.param) {
        if (!object) continue;
        const wd::Vec2 footprint = footprintOf(*object);
        // Half sizes before turning. A mirrored object has a negative scale, and abs keeps its
        // size positive.
        const float hx = footprint.x * std::abs(object->scale.X) / 2, hy = footprint.y * std::abs(object->scale.Y) / 2;
        const float a = glm::radians(object->angle), c = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
        // Half sizes of the upright box around the turned one. An object of 4 by 2 turned by 90
        // degrees has hx = 2, hy = 1, c = 0 and sn = 1, which gives half = (1, 2).
        const wd::Vec2 half{c * hx + sn * hy, sn * hx + c * hy}, at{object->pos.X, object->pos.Y};
        lo = glm::min(lo, at - half);
        hi = glm::max(hi, at + half);
    }
    constexpr float kRoom = 3;
    // The room also keeps the extent at 6 or more in both directions, so the divisions below never
    // meet a zero.
    lo -= kRoom;
    hi += kRoom;
    Frame f;
    f.centre = (lo + hi) / 2.0f;
    const wd::Vec2 extent = hi - lo;
    // A little inside the box's edge.
    f.scale = std::clamp(std::min((size_.x - 8) / extent.x, (size_.y - 8) / extent.y), 0.001f, 3.0f);
    return f;
}

// Replaces the plan shown; a null map just clears it, leaving the empty box and a count of 0.
void MiniMapDisplay::SetMiniMap(std::shared_ptr<const EditorMap> map) {
    linkMap = std::move(map);
    if (auto* old = parentMap.get()) old->destroy();
    parentMap.reset();
    objectsDrawn_ = 0;
    if (!linkMap) return;
    const EditorMap& m = *linkMap;
    wd::GameObject* plan = wd::GameObject::create("Plan", &transform());
    parentMap.reset(plan);
    const Frame frame = frameOf(m);
    const float s = frame.scale;
    const wd::Vec2 centre = frame.centre;
    plan->transform().setLocalScale({s, s, 1});
    for (const auto& object : m.param) {
        if (!object) continue;
        const PlanLook& look = lookOf(object->objectName.view());
        const wd::Vec2 footprint = footprintOf(*object);
        // The same footprint and absolute scale that frameOf measures, so that the drawn pieces
        // match the bounds they were framed by.
        const wd::Vec2 size{footprint.x * std::abs(object->scale.X), footprint.y * std::abs(object->scale.Y)};
        wd::ShapeStyle shape = look.round ? wd::ShapeStyle::ellipse() : wd::ShapeStyle::rect();
        wd::UISprite* piece =
            wd::UIBuilder::shape(&plan->transform(), std::string(look.kind.empty() ? "Object" : look.kind), shape, size,
                                 {object->pos.X - centre.x, object->pos.Y - centre.y}, look.color, depth_);
        // The angle is in degrees here, while frameOf converts it to radians for its sine and
        // cosine.
        piece->transform().setLocalAngleZ(object->angle);
        ++objectsDrawn_;
    }
    // The doll's start, a dot of a fixed size whatever the level's.
    wd::UIBuilder::shape(&plan->transform(), "Doll", wd::ShapeStyle::ellipse(), {7 / s, 7 / s},
                         {m.dollPostion.X - centre.x, m.dollPostion.Y - centre.y}, wd::Theme::current().focusRing, depth_ + 1);
}
