/*
 * Supplies the settings and the object tree of a turret, leaving its behaviour to the `Turret`
 * passed in. The root carries the trigger box and the fixed shapes, and a child mount carries the
 * barrel, hub and muzzle so that they turn as one. The function ends by handing the mount and the
 * muzzle to the turret.
 */
#include "props/TurretBuilder.h"

#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "props/HazardLook.h"
#include "props/Turret.h"

std::vector<PropSetting> turretSettings(double delayShoot) {
    // The 10 shots in the text match the default `arrowCount` in Turret.h, which is not a setting
    // here, so the two have to change together.
    return {
        PropSetting::vector2("zoneSize", 16, 10, "width and height of the watched zone in units"),
        PropSetting::vector2("zoneOffset", 0, 3, "centre of the zone from the turret, in its own axes"),
        PropSetting::number("delayShoot", delayShoot, 0.02, 10, false, "seconds between the shots of a volley (10 shots)"),
        PropSetting::flag("showZone", true, false, "draw the watched zone faintly"),
    };
}

void buildTurret(wd::GameObject& root, Turret& turret, const PropSettings& s, wd::Color barrelColor) {
    root.setLayer(GameLayers::Prop);
    const wd::Vec2 zone = s.vector2("zoneSize"), offset = s.vector2("zoneOffset");
    // With the default settings the box reaches from -8 to 8 across and from -2 to 8 upwards,
    // measured from the turret. It must be a trigger, since `Turret` reacts in `onTriggerEnter`.
    auto* watched = root.addComponent<wd::BoxCollider>(wd::Vec3(zone, 1), wd::Vec3(offset, 0));
    watched->setTrigger(true);
    // Only the doll sets a turret off: bricks, meteors and vehicles in the zone need no tracking.
    watched->setContactLayers(wd::layerBit(GameLayers::Doll));
    turret.delayShoot = s.number("delayShoot");
    if (s.flag("showZone"))
        look::shape(root, "Zone", wd::ShapeStyle::rect().withOutline(0.06f, wd::Color::bytes(220, 60, 50, 90)), zone,
                    wd::Color::bytes(220, 60, 50, 12), offset, look::kBack - 1);
    const wd::Color metal = wd::Color::bytes(88, 92, 104);
    look::shape(root, "Pedestal",
                look::outlined(wd::ShapeStyle::polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.3f, 0.5f}, {-0.3f, 0.5f}})),
                {1.6f, 0.9f}, metal, {0, -0.15f}, look::kBody);
    wd::GameObject* aimer = wd::GameObject::create("Aimer", &root.transform());
    aimer->setLayer(GameLayers::Prop);
    aimer->transform().setLocalPosition({0, 0.45f, 0});
    aimer->transform().setLocalAngleZ(90);
    look::shape(*aimer, "Barrel", look::outlined(wd::ShapeStyle::roundedRect(0.12f)), {1.5f, 0.42f}, barrelColor, {0.55f, 0},
                look::kBody + 1);
    look::shape(*aimer, "Hub", look::outlined(wd::ShapeStyle::ellipse()), {0.8f, 0.8f}, look::darker(metal, 0.2f), {0, 0},
                look::kBody + 2);
    // As a child of the mount the muzzle follows its turns. At the starting 90 degrees it sits
    // 0.45 + 1.5 = 1.95 above the root.
    wd::GameObject* muzzle = wd::GameObject::create("Muzzle", &aimer->transform());
    muzzle->transform().setLocalPosition({1.5f, 0, 0});
    turret.aimer.reset(aimer);
    turret.barrel.reset(muzzle);
}
