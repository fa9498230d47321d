/*
 * Describes the barrel's settings and builds it from them as a single object with a body, a circle
 * collider and a round sprite, leaving all its movement to the physics.
 */
#include "props/Barrel.h"

#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

PropTypeInfo barrelType() {
    PropTypeInfo type;
    type.name = "Barrel";
    type.settings = {
        PropSetting::number("diameter", 1.6, 0.1, 50, false, "units across"),
        PropSetting::number("mass", 1.5, 0.01, 1000, false, "kilograms of the body"),
        PropSetting::color("color", "5C7A3A", "the paint's colour"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float diameter = s.number("diameter");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::Rigidbody>()->setMass(s.number("mass"));
        // The collider takes a radius and the sprite a full size: a diameter of 1.6 gives a radius
        // of 0.8, so the edge that rolls is the edge that shows.
        root.addComponent<wd::CircleCollider>(diameter * 0.5f);
        auto* sprite = root.addComponent<wd::SpriteRenderer>();
        sprite->setShape(wd::ShapeStyle::ellipse());
        sprite->setSize({diameter, diameter});
        sprite->color = s.color("color");
    };
    return type;
}
