/*
 * Rains arrows from a row once a doll part is inside the zone below it. Both trigger callbacks
 * lead to trigger, which checks that the shower is armed and the run is being simulated, disarms
 * it and starts the rain routine. rain creates arrows in rounds and shoots each one at once, after
 * which they fly on their own. ResetShower has to be called before another volley can start.
 */
#include "props/ArrowShower.h"

#include "core/GameController.h"
#include "core/GameLayers.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "props/Arrow.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"
#include "props/SceneHazards.h"

void ArrowShower::awake() { SceneHazards::ensure(); }

void ArrowShower::onTriggerEnter(wd::Collider& other) { trigger(other); }
// A doll already standing in the zone at the launch sets it off too.
void ArrowShower::onTriggerStay(wd::Collider& other) { trigger(other); }

void ArrowShower::trigger(wd::Collider& other) {
    // The cheapest test comes first, since the stay callback keeps arriving while something is in
    // the zone.
    if (!canAttack) return;
    // Only a run in play: before the launch a doll posing in the zone must not be pinned.
    GameController* gc = GameController::instance();
    if (!gc || gc->State() != GAMESTATE::SIMULATING) return;
    if (!projectile::dollPartOf(other)) return;
    // Disarmed before the routine starts, so that the doll's other parts and later stay calls
    // cannot start a second volley.
    canAttack = false;
    rain_ = startRoutine(rain());
}

// Stopping the routine keeps leftover rounds from falling into the next run. Arrows already shot
// are not touched here.
void ArrowShower::ResetShower() {
    if (rain_) stopRoutine(rain_);
    rain_ = 0;
    allowShoot();
}

wd::Routine ArrowShower::rain() {
    // The defaults give 5 rounds of 2, ten arrows, with 1.2 s between the first round and the
    // last.
    for (int32_t round = 0; round < arrowCount; ++round) {
        for (int i = 0; i < 2; ++i) {
            if (!arrowPrefab.valid()) break;
            // With a range of 4 an arrow starts up to 4 units either side of the centre, along the
            // row even when the shower is rotated.
            const wd::Vec3 at = transform().position() + transform().right() * wd::Random::range(-shootRange, shootRange);
            // Arrows point along the shower's down direction: they rain across its width.
            const wd::Quat down = transform().rotation() * wd::rotationZ(-90);
            // The rotation is passed in at creation because shoot reads the arrow's right axis
            // straight away. shoot also takes the arrow off the shower it is created under.
            if (wd::GameObject* shot = wd::instantiate(arrowPrefab, at, down, &transform()))
                if (auto* arrow = shot->getComponent<Arrow>()) arrow->shoot();
        }
        co_await wd::seconds(delayShoot);
    }
}

PropTypeInfo arrowShowerType() {
    PropTypeInfo type;
    type.name = "ArrowShower";
    type.settings = {
        PropSetting::integer("arrowCount", 5, 1, 100, false, "rounds of two arrows per volley"),
        PropSetting::number("delayShoot", 0.3, 0.02, 10, false, "seconds between rounds"),
        PropSetting::number("shootRange", 4, 0.1, 100, true, "half the width of the row of crossbows, in units"),
        PropSetting::number("zoneDepth", 12, 0.5, 200, false, "how far below the row its zone reaches, in units"),
        PropSetting::number("arrowSpeed", 35, 1, 500, false, "flight speed of its arrows (units / s)"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        root.setLayer(GameLayers::Prop);
        auto* shower = root.addComponent<ArrowShower>();
        shower->arrowCount = int32_t(s.integer("arrowCount"));
        shower->delayShoot = s.number("delayShoot");
        shower->shootRange = s.number("shootRange");
        // The speed goes into the prefab, so rain has no need to set it on each arrow.
        shower->arrowPrefab =
            PropRegistry::instance().prefab("Arrow", {{"speed", s.number("arrowSpeed")}}, "ArrowShower", "Arrow");
        const float width = shower->shootRange * 2, depth = s.number("zoneDepth");
        // The box hangs below the row: a depth of 12 puts its centre at -6.4, so it reaches from
        // -0.4 down to -12.4.
        auto* zone = root.addComponent<wd::BoxCollider>(wd::Vec3(width, depth, 1), wd::Vec3(0, -depth * 0.5f - 0.4f, 0));
        zone->setTrigger(true);
        zone->setContactLayers(wd::layerBit(GameLayers::Doll)); // only the doll sets it off
        // A beam with a crossbow slot every unit and a half.
        const wd::Color wood = wd::Color::bytes(120, 84, 52);
        look::shapeOn(root, look::outlined(wd::ShapeStyle::roundedRect(0.1f)), {width + 0.6f, 0.6f}, wood);
        // For a range of 4 the slots sit at -3.5, -2, -0.5, 1 and 2.5; a range under 0.5 gets
        // none. They are only a picture, as rain picks its own random points.
        for (float x = -shower->shootRange + 0.5f; x <= shower->shootRange - 0.5f; x += 1.5f)
            look::shape(root, "Slot", wd::ShapeStyle::polygon({{-0.5f, 0.5f}, {0.5f, 0.5f}, {0, -0.5f}}), {0.5f, 0.4f},
                        wd::Color::bytes(40, 32, 28), {x, -0.3f}, look::kBody + 1);
        // Same size and centre as the trigger box, so the faint tint shows exactly where the doll
        // sets it off. Change both together.
        look::shape(root, "Zone", wd::ShapeStyle::rect(), {width, depth}, wd::Color::bytes(220, 60, 50, 12),
                    {0, -depth * 0.5f - 0.4f}, look::kBack - 1);
    };
    return type;
}
