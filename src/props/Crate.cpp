/*
 * Describes the crate as a list of settings and a build function; the function reads the values
 * back under the same names and gives the root object its body, collider and sprite.
 */
#include "props/Crate.h"

#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

PropTypeInfo crateType() {
    PropTypeInfo type;
    type.name = "Crate";
    type.settings = {
        PropSetting::vector2("size", 2, 2, "width and height in units"),
        PropSetting::number("mass", 2, 0.01, 1000, false, "kilograms of the body"),
        PropSetting::color("color", "A0703C", "the wood's colour"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const wd::Vec2 size = s.vector2("size");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::Rigidbody>()->setMass(s.number("mass"));
        // Collider and sprite share one size, so the crate collides where it is drawn.
        root.addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
        auto* sprite = root.addComponent<wd::SpriteRenderer>();
        sprite->setShape(wd::ShapeStyle::roundedRect(0.15f));
        sprite->setSize(size);
        sprite->color = s.color("color");
    };
    return type;
}
