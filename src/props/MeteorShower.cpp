/*
 * Runs a set of endless droppers that release meteors only while the game is simulating and the
 * rain has time left. start launches the droppers, StartSimulate marks the moment the duration is
 * counted from, and spawnMeteor adds each new meteor to a list. ResetObject uses that list to
 * clear the sky, while the droppers themselves keep running across runs.
 */
#include "props/MeteorShower.h"

#include "core/GameController.h"
#include "core/GameLayers.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "props/HazardLook.h"

#include <algorithm>

void MeteorShower::start() {
    // Stopping the old droppers first keeps a repeated start from doubling the rain.
    stopAllRoutines();
    for (int32_t i = 0; i < numSpawn; ++i) startRoutine(dropper(wd::Random::range(0.25f, 0.75f)));
}

// The period is drawn once per dropper and kept, so droppers with different periods drift apart
// instead of falling in step.
wd::Routine MeteorShower::dropper(float period) {
    co_await wd::seconds(1);
    for (;;) {
        GameController* gc = GameController::instance();
        // A launch at 20 s with a duration of 5 rains until just before 25 s; a duration of 0 or
        // less never runs out.
        const bool raining = duration <= 0 || wd::Time::time() - launchedAt_ < double(duration);
        // Outside a run the dropper skips its drop but keeps waiting, so it needs no restart for
        // the next run.
        if (gc && gc->State() == GAMESTATE::SIMULATING && raining) spawnMeteor();
        co_await wd::seconds(period);
    }
}

void MeteorShower::StartSimulate() { launchedAt_ = wd::Time::time(); }

void MeteorShower::spawnMeteor() {
    if (!meteorPrefab.valid()) return;
    // The offset is added along the world's x axis, so turning the shower does not tilt the line
    // of drops. The z is then set to 0 whatever the shower's own depth.
    const wd::Vec3 at = transform().position() + wd::Vec3(wd::Random::range(boundLeft, boundRight), 0, 0);
    wd::GameObject* meteor = wd::instantiate(meteorPrefab, wd::Vec3(at.x, at.y, 0), wd::Quat(1, 0, 0, 0));
    // Scaling the whole object varies the size: a drawn diameter of 1.4 comes out between 1.05 and
    // 1.4.
    const float scale = wd::Random::range(0.75f, 1.0f);
    meteor->transform().setLocalScale({scale, scale, 1});
    // Forget the ones that already went off, so the list stays as short as the sky is full.
    std::erase_if(meteors_, [](const wd::Ref<wd::GameObject>& m) { return !m.get() || m->destroyPending(); });
    meteors_.emplace_back(meteor);
}

size_t MeteorShower::fallingMeteors() {
    // A meteor waiting to be destroyed can still be reached through its reference, so both cases
    // are dropped before counting.
    std::erase_if(meteors_, [](const wd::Ref<wd::GameObject>& m) { return !m.get() || m->destroyPending(); });
    return meteors_.size();
}

void MeteorShower::ResetObject() {
    for (auto& m : meteors_)
        if (wd::GameObject* meteor = m.get()) meteor->destroy();
    meteors_.clear();
}

PropTypeInfo meteorShowerType() {
    PropTypeInfo type;
    type.name = "MeteorShower";
    type.settings = {
        PropSetting::number("boundLeft", -8, -500, 0, true, "left end of the drops, units from the shower"),
        PropSetting::number("boundRight", 8, 0, 500, true, "right end of the drops, units from the shower"),
        PropSetting::integer("numSpawn", 3, 0, 100, true, "independent droppers, each every 0.25 to 0.75 s"),
        PropSetting::number("duration", 0, 0, 1000, false, "seconds of each run it rains for; 0 for the whole run"),
        PropSetting::number("meteorDiameter", 1.4, 0.1, 20, false, "units across a meteor at full size"),
        PropSetting::number("blowForce", 250, 0, 100000, false, "a meteor's impulse on the doll's hip"),
        PropSetting::number("blowRadius", 5, 0.1, 100, false, "reach of a meteor's blast"),
        PropSetting::number("shakeDuration", 0.3, 0, 10, false, "seconds the camera shakes per meteor"),
        PropSetting::number("fallSpeed", 12, 0, 500, false, "downward speed a meteor starts with"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        root.setLayer(GameLayers::Prop);
        auto* shower = root.addComponent<MeteorShower>();
        shower->boundLeft = s.number("boundLeft");
        shower->boundRight = s.number("boundRight");
        shower->numSpawn = int32_t(s.integer("numSpawn"));
        shower->duration = s.number("duration");
        // The meteor settings are fixed into the prefab when the shower is built. The mass is not
        // among those passed on.
        shower->meteorPrefab = PropRegistry::instance().prefab("Meteor",
                                                               {{"diameter", s.number("meteorDiameter")},
                                                                {"blowForce", s.number("blowForce")},
                                                                {"blowRadius", s.number("blowRadius")},
                                                                {"shakeDuration", s.number("shakeDuration")},
                                                                {"fallSpeed", s.number("fallSpeed")}},
                                                               "MeteorShower", "Meteor");
        // A smouldering cloud as wide as the drops.
        const float width = std::max(2.0f, shower->boundRight - shower->boundLeft + 2);
        const float middle = (shower->boundLeft + shower->boundRight) * 0.5f;
        const wd::Color smoke = wd::Color::bytes(70, 62, 66, 230);
        // Five puffs spread evenly about the middle. With bounds of -8 and 8 the width is 18, the
        // centres run from -7.65 to 7.65, and the puffs are 4.32 and 5.4 across in turn.
        // Neighbours sit 3.825 apart, so they overlap into one cloud.
        for (int i = 0; i < 5; ++i) {
            const float x = middle + width * (float(i) / 4.0f - 0.5f) * 0.85f;
            const float puff = width * (i % 2 ? 0.3f : 0.24f);
            look::shape(root, "Cloud", wd::ShapeStyle::ellipse(), {puff, puff * 0.6f}, smoke, {x, float(i % 2) * 0.4f},
                        look::kBack);
        }
        look::shape(root, "Ember", wd::ShapeStyle::ellipse(), {width * 0.8f, 0.5f}, wd::Color::bytes(230, 90, 40, 150),
                    {middle, -0.5f}, look::kBack + 1);
    };
    return type;
}
