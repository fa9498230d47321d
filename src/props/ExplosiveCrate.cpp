/*
 * Builds a box body with an Explosive component and draws it as a crate with a bundle of dynamite
 * on its front. The drawing is a function of its own that needs just an object and a size, and it
 * adds no physics.
 */
#include "props/ExplosiveCrate.h"

#include "core/Explosive.h"
#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/ExplosiveSettings.h"
#include "props/HazardLook.h"

void drawDynamiteCrate(wd::GameObject& root, wd::Vec2 size) {
    const wd::Color wood = wd::Color::bytes(176, 120, 62);
    look::shapeOn(root, look::outlined(wd::ShapeStyle::rect()), size, wood);
    // At the default 2 by 2 the plank is 2.5 long and 0.28 thick; turned 45 degrees, its corners
    // reach about 0.98 from the centre, just inside the crate's edge at 1.
    look::shape(root, "Plank", wd::ShapeStyle::rect(), {size.x * 1.25f, size.y * 0.14f}, look::darker(wood, 0.25f), {0, 0},
                look::kBody + 1, 45);
    // A bundle of red sticks with a fuse.
    for (int i = -1; i <= 1; ++i)
        look::shape(root, "Stick", look::outlined(wd::ShapeStyle::capsule(), 0.04f), {size.x * 0.2f, size.y * 0.62f},
                    wd::Color::bytes(205, 40, 36), {float(i) * size.x * 0.2f, -size.y * 0.05f}, look::kBody + 2);
    // Three sticks of a fifth of the width stand side by side and cover 0.6 of it; the band's 0.66
    // lets it stick out a little at both ends.
    look::shape(root, "Band", wd::ShapeStyle::rect(), {size.x * 0.66f, size.y * 0.08f}, wd::Color::bytes(40, 30, 28),
                {0, -size.y * 0.05f}, look::kBody + 3);
    // The sticks end at 0.26 of the height and the tilted fuse begins at about 0.24, so the two
    // overlap without a gap.
    look::shape(root, "Fuse", wd::ShapeStyle::rect(), {size.x * 0.04f, size.y * 0.2f}, wd::Color::bytes(60, 50, 40),
                {0, size.y * 0.33f}, look::kBody + 3, -20);
}

PropTypeInfo explosiveCrateType() {
    PropTypeInfo type;
    type.name = "ExplosiveCrate";
    type.settings = explosiveSettings({});
    type.settings.push_back(PropSetting::vector2("size", 2, 2, "width and height in units"));
    type.settings.push_back(PropSetting::number("mass", 2, 0.01, 1000, false, "kilograms of the body"));
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const wd::Vec2 size = s.vector2("size");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::Rigidbody>()->setMass(s.number("mass"));
        root.addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
        configureExplosive(*root.addComponent<Explosive>(), s);
        drawDynamiteCrate(root, size);
    };
    return type;
}
