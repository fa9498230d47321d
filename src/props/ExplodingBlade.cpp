/*
 * Flies a spinning disc in a straight line until it meets a solid collider, then explodes at once
 * or after a fuse. shoot() starts the flight and update() moves the blade step by step; a hit
 * found by that movement and one reported by the trigger both end in attach(). There a collider
 * without a body means an immediate blast, while one with a body is stuck to and starts the fuse
 * routine.
 */
#include "props/ExplodingBlade.h"

#include "core/DollPart.h"
#include "core/GameLayers.h"
#include "core/GameTimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "progression/PlayerPersistentData.h"
#include "props/ExplosiveSettings.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"
#include "props/SceneHazards.h"

void ExplodingBlade::awake() {
    Explosive::awake();
    collider = getComponent<wd::Collider>();
    SceneHazards::ensure();
}

void ExplodingBlade::shoot() {
    // The direction is stored before the blade leaves its parent, and the flight uses this copy
    // from then on.
    shootVector = transform().right();
    flying = true;
    gameObject().setParent(nullptr, true);
}

void ExplodingBlade::update() {
    if (!flying) return;
    // The blade spins as it flies; the flight keeps the direction it was shot in.
    if (wd::GameObject* disc = gameObject().findChild("Disc"))
        disc->transform().setLocalAngleZ(disc->transform().localAngleZ() - 900 * wd::Time::deltaTime());
    const float distance = speed * wd::Time::deltaTime();
    if (wd::Collider* wall = projectile::fly(transform(), shootVector, distance)) attach(*wall);
    travelled_ += distance;
    // A successful attach() has cleared flying by now, so a blade that just stuck is not removed
    // here. At speed 30 a miss lasts about 6.7 seconds before it passes 200 units.
    if (flying && travelled_ > maxRange) gameObject().destroy(); // a miss that left the level
}

void ExplodingBlade::onTriggerEnter(wd::Collider& other) {
    if (flying) attach(other);
}

void ExplodingBlade::attach(wd::Collider& c) {
    // canAttach lets only the first accepted hit through, whichever route reports it. Triggers are
    // refused before any state changes, so the blade flies on through them.
    if (!canAttach || c.isTrigger() || !rigidbody || !collider) return;
    canAttach = false;
    flying = false;
    if (!c.attachedRigidbody()) {
        BlowUp();
        return;
    }
    projectile::stick(gameObject(), *rigidbody, *collider, c);
    // Fetched after stick() so that the fuse can check later whether the joint still holds.
    joint_.reset(getComponent<wd::FixedJoint>());
    if (DollPart* part = projectile::dollPartOf(c)) projectile::pin(*part, *collider, speed);
    c.attachedRigidbody()->addForce(shootVector * 200.0f, wd::ForceMode::Impulse);
    startRoutine(fuseRoutine());
}

wd::Routine ExplodingBlade::fuseRoutine() {
    co_await wd::seconds(fuse);
    BlowUp();
    wd::FixedJoint* joint = joint_.get();
    // Slow motion follows the BlowUp() call, and only if the joint is still unbroken and connected
    // to a body and the player's slow setting is on.
    if (joint && !joint->isBroken() && joint->connectedBody() && PlayerPersistentData::slowOn())
        if (GameTimeManager* time = GameTimeManager::instance()) time->slowTime(0.5f);
}

void ExplodingBlade::vanish() { gameObject().destroy(); }

PropTypeInfo explodingBladeType() {
    PropTypeInfo type;
    type.name = "ExplodingBlade";
    // In field order: trigger force 1000, blow force 300, radius 5, shake 0.4 seconds. The high
    // trigger value leaves the blast to attach() and the fuse rather than to ordinary knocks.
    type.settings = explosiveSettings({1000, 300, 5, 0.4});
    type.settings.push_back(PropSetting::number("speed", 30, 1, 500, false,
                                                "flight speed in units / s; a doll part it sticks in takes as much damage"));
    type.settings.push_back(PropSetting::number("diameter", 0.9, 0.1, 10, false, "units across"));
    type.settings.push_back(PropSetting::number("mass", 0.4, 0.01, 100, false, "kilograms once it sticks"));
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float d = s.number("diameter");
        root.setLayer(GameLayers::Prop);
        auto* body = root.addComponent<wd::Rigidbody>();
        body->setMass(s.number("mass"));
        // In flight update() moves the blade, so the body is kinematic and ignores gravity.
        body->setKinematic(true);
        body->setUseGravity(false);
        root.addComponent<wd::CircleCollider>(d * 0.5f)->setTrigger(true);
        auto* blade = root.addComponent<ExplodingBlade>();
        configureExplosive(*blade, s);
        blade->speed = s.number("speed");
        wd::GameObject* disc = wd::GameObject::create("Disc", &root.transform());
        disc->setLayer(GameLayers::Prop);
        look::shapeOn(*disc, look::outlined(wd::ShapeStyle::polygon(look::gear(6, 0.55f)), 0.03f), {d, d},
                      wd::Color::bytes(200, 206, 214), look::kFront);
        look::shape(*disc, "Core", wd::ShapeStyle::ellipse(), {d * 0.32f, d * 0.32f}, wd::Color::bytes(225, 60, 40), {0, 0},
                    look::kFront + 1);
    };
    return type;
}
