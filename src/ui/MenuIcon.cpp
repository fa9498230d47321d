#include "ui/MenuIcon.h"

#include "platform/core/GameObject.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/UISprite.h"

#include <cmath>
#include <vector>

namespace {

void part(wd::GameObject& parent, wd::ShapeStyle shape, wd::Vec2 size, wd::Vec2 at, wd::Color color, int depth,
          float degrees = 0) {
    wd::GameObject* o = wd::GameObject::create("IconPart", &parent.transform());
    o->transform().setLocalPosition({at.x, at.y, 0});
    if (degrees != 0) o->transform().setLocalRotation(wd::Quat(wd::Vec3(0, 0, glm::radians(degrees))));
    auto* s = o->addComponent<wd::UISprite>();
    // Polygons are drawn in the widget's own units: the icons give them in fractions of the size.
    for (wd::Vec2& p : shape.points) p *= size;
    s->setShape(std::move(shape));
    s->setSize(size);
    s->color = color;
    s->depth = depth;
}

} // namespace

void MenuIcon::setIcon(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    for (wd::Transform* child : std::vector<wd::Transform*>(transform().children())) child->gameObject().destroy();
    const wd::Color off = wd::Color::bytes(226, 74, 74);
    wd::GameObject& o = gameObject();
    if (name == "sound_on" || name == "sound_off") {
        // A speaker: its box and cone, then two waves or a cross.
        part(o, wd::ShapeStyle::rect(), {8, 10}, {-9, 0}, color, depth);
        part(o, wd::ShapeStyle::polygon({{-0.5f, -0.2f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.2f}}), {12, 22}, {-1, 0}, color,
             depth);
        if (name == "sound_on") {
            part(o, wd::ShapeStyle::capsule(), {3, 9}, {9, 0}, color, depth);
            part(o, wd::ShapeStyle::capsule(), {3, 16}, {14, 0}, color, depth);
        } else {
            part(o, wd::ShapeStyle::capsule(), {3, 16}, {11, 0}, off, depth + 1, 45);
            part(o, wd::ShapeStyle::capsule(), {3, 16}, {11, 0}, off, depth + 1, -45);
        }
    } else if (name == "oc_sen_on" || name == "oc_sen_off") {
        // An hourglass: slow motion; struck through when off.
        part(o, wd::ShapeStyle::polygon({{-0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}}), {16, 22}, {0, 0}, color, depth);
        part(o, wd::ShapeStyle::polygon({{0, 0}, {0.5f, -0.5f}, {-0.5f, -0.5f}}), {16, 22}, {0, 0}, color, depth);
        part(o, wd::ShapeStyle::capsule(), {20, 3}, {0, 11}, color, depth);
        part(o, wd::ShapeStyle::capsule(), {20, 3}, {0, -11}, color, depth);
        if (name == "oc_sen_off") part(o, wd::ShapeStyle::capsule(), {3, 30}, {0, 0}, off, depth + 1, 45);
    } else if (name == "punch_on" || name == "punch_off") {
        // A camera with a burst beside it: the view's punch on a big hit; struck through when off.
        part(o, wd::ShapeStyle::roundedRect(3), {20, 14}, {-3, -3}, color, depth);
        part(o, wd::ShapeStyle::rect(), {8, 4}, {-6, 5}, color, depth);
        part(o, wd::ShapeStyle::ellipse(), {8, 8}, {-3, -3}, wd::Color::bytes(70, 82, 110), depth + 1);
        for (float degrees : {-40.0f, 0.0f, 40.0f}) {
            const float a = glm::radians(degrees + 45);
            part(o, wd::ShapeStyle::capsule(), {3, 7}, {10 + 6 * std::cos(a), 7 + 6 * std::sin(a)}, color, depth, degrees - 45);
        }
        if (name == "punch_off") part(o, wd::ShapeStyle::capsule(), {3, 30}, {0, 0}, off, depth + 1, 45);
    } else if (name == "settings") {
        // A cog: a ring of teeth round a hub.
        for (int i = 0; i < 6; ++i) part(o, wd::ShapeStyle::rect(), {6, 26}, {0, 0}, color, depth, float(i) * 30.0f);
        part(o, wd::ShapeStyle::ellipse(), {18, 18}, {0, 0}, color, depth);
        part(o, wd::ShapeStyle::ellipse(), {8, 8}, {0, 0}, wd::Color::bytes(70, 82, 110), depth + 1);
    }
}
