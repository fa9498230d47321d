/*
 * Describes the barrel prop: its settings, and a build function that puts a body, a box collider
 * and an Explosive on the root and then draws the paint and markings on top.
 */
#include "props/ExplosiveBarrel.h"

#include "core/Explosive.h"
#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/ExplosiveSettings.h"
#include "props/HazardLook.h"

PropTypeInfo explosiveBarrelType() {
    PropTypeInfo type;
    type.name = "ExplosiveBarrel";
    // Empty braces take each default of ExplosiveDefaults: trigger force 20, blow force 400,
    // radius 6 and shake 0.5 seconds.
    type.settings = explosiveSettings({});
    type.settings.push_back(PropSetting::vector2("size", 1.4, 2, "width and height in units"));
    type.settings.push_back(PropSetting::number("mass", 3, 0.01, 1000, false, "kilograms of the body"));
    type.settings.push_back(PropSetting::color("color", "C8322A", "the paint's colour"));
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const wd::Vec2 size = s.vector2("size");
        const wd::Color paint = s.color("color");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::Rigidbody>()->setMass(s.number("mass"));
        // Collider and drawn body share one size, so changing the setting keeps the struck shape
        // and the visible one together.
        root.addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
        configureExplosive(*root.addComponent<Explosive>(), s);
        look::shapeOn(root, look::outlined(wd::ShapeStyle::roundedRect(size.x * 0.18f)), size, paint);
        // Two steel hoops and a warning diamond.
        const wd::Color steel = look::darker(paint, 0.45f);
        // The hoops sit 0.3 of the height from the centre: for a height of 2 that is 0.6 up and
        // down, each 0.14 thick.
        look::shape(root, "Hoop", wd::ShapeStyle::rect(), {size.x, size.y * 0.07f}, steel, {0, size.y * 0.3f}, look::kBody + 1);
        look::shape(root, "Hoop", wd::ShapeStyle::rect(), {size.x, size.y * 0.07f}, steel, {0, -size.y * 0.3f}, look::kBody + 1);
        // Taken from the width alone, so the diamond keeps equal sides on a tall barrel; a width
        // of 1.4 gives 0.77.
        const float mark = size.x * 0.55f;
        look::shape(root, "Warning",
                    look::outlined(wd::ShapeStyle::polygon({{0, 0.5f}, {0.5f, 0}, {0, -0.5f}, {-0.5f, 0}}), 0.05f), {mark, mark},
                    wd::Color::bytes(250, 205, 40), {0, 0}, look::kBody + 1);
        look::shape(root, "Flame", wd::ShapeStyle::polygon({{0, 0.5f}, {0.3f, -0.2f}, {0, -0.5f}, {-0.3f, -0.2f}}),
                    {mark * 0.35f, mark * 0.5f}, wd::Color::bytes(40, 30, 30), {0, 0}, look::kBody + 2);
    };
    return type;
}
