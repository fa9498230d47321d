/*
 * Fits the shared turret with exploding blades: launch() sets a projectile flying through
 * ExplodingBlade::shoot(), and bladeTurretType() adds the blade's own settings to the common ones.
 */
#include "props/BladeTurret.h"

#include "platform/core/GameObject.h"
#include "props/ExplodingBlade.h"
#include "props/TurretBuilder.h"

void BladeTurret::launch(wd::GameObject& projectile) {
    // A projectile without the blade component is left unlaunched.
    if (auto* blade = projectile.getComponent<ExplodingBlade>()) blade->shoot();
}

PropTypeInfo bladeTurretType() {
    PropTypeInfo type;
    type.name = "BladeTurret";
    type.editorName = "BLADE_TURRET";
    type.settings = turretSettings(0.4);
    type.settings.push_back(PropSetting::number("bladeSpeed", 30, 1, 500, false, "flight speed of its blades (units / s)"));
    type.settings.push_back(PropSetting::number("blowForce", 300, 0, 100000, false, "a blade's blast on the doll's hip"));
    type.settings.push_back(PropSetting::number("blowRadius", 5, 0.1, 100, false, "reach of a blade's blast"));
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        auto* turret = root.addComponent<BladeTurret>();
        buildTurret(root, *turret, s, wd::Color::bytes(170, 60, 50));
        // Speed and blast belong to the blade, so they are passed on as overrides of its prefab;
        // these keys must match the names of the blade's settings.
        turret->arrowPrefab = PropRegistry::instance().prefab(
            "ExplodingBlade",
            {{"speed", s.number("bladeSpeed")}, {"blowForce", s.number("blowForce")}, {"blowRadius", s.number("blowRadius")}},
            "BladeTurret", "ExplodingBlade");
    };
    return type;
}
