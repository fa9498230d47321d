/*
 * Spawns named effect objects in the world, keeps a reference to each and destroys it once its
 * time is up. The lightning, the bleeding and the replay all end in the five-argument
 * showParticle, which applies the blood setting, writes the replay event, creates the object and
 * starts removeAfter for it. start puts the manager in the hook and gives the particle system its
 * collision query; onDestroy undoes both.
 */
#include "core/GameParticlesManager.h"

#include "common/Hook.h"
#include "core/DollPart.h"
#include "core/GameEffects.h"
#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "progression/PlayerPersistentData.h"
#include "replay/ReplayCallArgs.h"
#include "replay/ReplayManager.h"

#include <cmath>

GameParticlesManager* GameParticlesManager::create() {
    return wd::GameObject::create("GameParticlesManager")->addComponent<GameParticlesManager>();
}

void GameParticlesManager::start() {
    Hook<IGameParticles>::set(this);
    // Blood lands on the level, its props and vehicles, never on the doll it came from.
    const wd::LayerMask surfaces = wd::layerBit(GameLayers::Default) | wd::layerBit(GameLayers::Ground) |
                                   wd::layerBit(GameLayers::Vehicle) | wd::layerBit(GameLayers::Prop);
    // The mask is captured by value because the query is still called after start has returned.
    wd::ParticleSystem::setWorldQuery([surfaces](wd::Vec2 from, wd::Vec2 to) -> std::optional<wd::ParticleHit> {
        const wd::Vec2 step = to - from;
        const float length = glm::length(step);
        // A step of no length has no direction, and the division below would be by zero.
        if (length <= 0) return std::nullopt;
        wd::RaycastHit hit;
        // The ray takes a unit direction and a separate distance: a step of (3, 4) becomes
        // direction (0.6, 0.8) over length 5.
        if (!wd::Physics::raycast(wd::Vec3(from, 0), wd::Vec3(step / length, 0), hit, length, surfaces,
                                  wd::QueryTriggers::Ignore))
            return std::nullopt;
        return wd::ParticleHit{wd::Vec2(hit.point), wd::Vec2(hit.normal), hit.transform ? &hit.transform->gameObject() : nullptr};
    });
}

void GameParticlesManager::onDestroy() {
    Hook<IGameParticles>::clear(this);
    wd::ParticleSystem::setWorldQuery(nullptr);
    MonoSingleton<GameParticlesManager>::onDestroy();
}

wd::GameObject* GameParticlesManager::showParticle(const std::string& particle, const wd::Vec3& position, const wd::Vec3& euler,
                                                   wd::Transform* parent, float aliveTime) {
    if (particle.empty()) return nullptr;
    // This return comes before the recording, so blood that the setting holds back is missing from
    // the replay too. Callers must expect null.
    if (GameEffects::isBlood(particle) && !PlayerPersistentData::bloodOn()) return nullptr;
    // Effects are not sampled: the recording notes each one, to be played again at its moment.
    if (ReplayManager* recorder = ReplayManager::Recording())
        recorder->AddEvent(recorder->PathOf(transform()), "showParticle",
                           wd::SharedString(ReplayCallArgs::join(
                               particle, {position.x, position.y, position.z, euler.x, euler.y, euler.z, aliveTime})));
    wd::GameObject* effect = GameEffects::instantiate(particle, parent ? parent : &transform());
    if (!effect) return nullptr;
    effect->transform().setPosition(position);
    effect->transform().setRotation(wd::Quat(glm::radians(euler)));
    instantiatedPaticles.emplace_back(effect);
    // The routine gets a reference that can turn null, since the effect may be destroyed before
    // its time is up.
    startRoutine(removeAfter(wd::Ref<wd::GameObject>(effect), aliveTime));
    return effect;
}

wd::Routine GameParticlesManager::removeAfter(wd::Ref<wd::GameObject> effect, float seconds) {
    co_await wd::seconds(seconds);
    // Drops this effect's entry, and with it the entries whose objects have already gone.
    std::erase_if(instantiatedPaticles, [&](const wd::Ref<wd::GameObject>& r) { return !r.get() || r.get() == effect.get(); });
    if (wd::GameObject* o = effect.get()) o->destroy();
}

bool GameParticlesManager::PlayReplayCall(std::string_view methodName, const ReplayParameter& parameter) {
    const auto* text = std::get_if<wd::SharedString>(&parameter);
    if (methodName != "showParticle" || !text) return false;
    const auto call = ReplayCallArgs::split(text->view(), 7);
    if (!call) return false;
    // The order matches what showParticle recorded: 0 to 2 position, 3 to 5 angles in degrees, 6
    // life in seconds. Change both together.
    const std::vector<float>& n = call->numbers;
    showParticle(call->name, {n[0], n[1], n[2]}, {n[3], n[4], n[5]}, nullptr, n[6]);
    return true;
}

void GameParticlesManager::showLightningParticle(const wd::Vec3& position) {
    showParticle(lightingParticle, position + wd::Vec3(0, 30, 0), {}, nullptr, 1);
}

void GameParticlesManager::showTearParticle(const std::string& effect, DollPart* tornPart, DollPart* connected) {
    // Checked here for whatever effect name is passed; showParticle applies the setting only to
    // names that count as blood.
    if (!PlayerPersistentData::bloodOn()) return;
    DollPart* stump = connected ? connected : tornPart;
    if (!stump) return;
    // The joint end: where the torn part's joint held it, in the stump's own space.
    const wd::Vec3 world = tornPart ? tornPart->transform().transformPoint(tornPart->jointAnchor) : stump->transform().position();
    // The point is stored in the stump's space so that bleed can find it again after the body has
    // moved.
    startRoutine(bleed(effect, wd::Ref<DollPart>(stump), stump->transform().inverseTransformPoint(world)));
}

// Spurts every 0.04 s for 3 s of game time from the stump's joint end, outwards from the stump,
// following it wherever the body flies.
wd::Routine GameParticlesManager::bleed(std::string effect, wd::Ref<DollPart> stump, wd::Vec3 anchor) {
    // At an exact 0.04 s pace this gives 75 spurts. The small margin in the loop keeps rounding
    // from adding one more at the very end.
    const double until = wd::Time::time() + 3;
    while (wd::Time::time() < until - 1e-6) {
        // Looked up again after every wait, because the part may be destroyed between two spurts.
        DollPart* part = stump.get();
        if (!part) co_return;
        const wd::Transform& t = part->transform();
        const wd::Vec3 at = t.transformPoint(anchor);
        const wd::Vec3 out = at - t.position();
        // An angle of 0 points up, hence the minus 90: out (0, 1) gives 0 and out (1, 0) gives
        // -90. When the anchor lies on the part's centre there is no outward direction, so the
        // part's own angle is used.
        const float angle = glm::length(wd::Vec2(out)) > 1e-4f ? glm::degrees(std::atan2(out.y, out.x)) - 90 : t.angleZ();
        showParticle(effect, at, wd::Vec3(0, 0, angle), nullptr, 1);
        co_await wd::seconds(0.04);
    }
}

void GameParticlesManager::ResetParticles() {
    // Stopping the routines first ends any bleeding, which would otherwise spurt on into the next
    // run. It also cancels the pending removals, so the loop below must destroy what they would
    // have.
    stopAllRoutines();
    for (auto& r : instantiatedPaticles)
        if (wd::GameObject* o = r.get()) o->destroy();
    instantiatedPaticles.clear();
}
