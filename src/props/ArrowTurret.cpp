/*
 * Makes a Turret that fires arrows: it sets the volley size and releases a projectile through
 * Arrow::shoot, while the builder supplies the arrow prefab.
 */
#include "props/ArrowTurret.h"

#include "platform/core/GameObject.h"
#include "props/Arrow.h"
#include "props/TurretBuilder.h"

void ArrowTurret::awake() {
    Turret::awake();
    // Set after the base class's awake, so this value stands whatever that one leaves.
    arrowCount = 10;
}

void ArrowTurret::launch(wd::GameObject& projectile) {
    if (auto* arrow = projectile.getComponent<Arrow>()) arrow->shoot();
}

PropTypeInfo arrowTurretType() {
    PropTypeInfo type;
    type.name = "ArrowTurret";
    type.editorName = "ARROW_TURRET";
    type.settings = turretSettings(0.2);
    type.settings.push_back(PropSetting::number("arrowSpeed", 40, 1, 500, false, "flight speed of its arrows (units / s)"));
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        auto* turret = root.addComponent<ArrowTurret>();
        buildTurret(root, *turret, s, wd::Color::bytes(150, 104, 60));
        // The chosen speed is part of the prefab, so launch needs no settings.
        turret->arrowPrefab =
            PropRegistry::instance().prefab("Arrow", {{"speed", s.number("arrowSpeed")}}, "ArrowTurret", "Arrow");
    };
    return type;
}
