#pragma once
#include "common/Singleton.h"
#include "core/IGameParticles.h"
#include "replay/IReplayCallTarget.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace wd {
class Transform;
}

// Every visual effect of a run (blood, bleeding stumps, dust, gears, fireballs, meteor impacts,
// the revival's lightning, coin sparkles) is a short-lived object made from a template by name;
// each is removed when its game time is up (so pause holds it and slow motion lengthens it) and
// all of them when a new run starts. The IGameParticles provider of the gameplay scene.
class GameParticlesManager : public MonoSingleton<GameParticlesManager>, public IGameParticles, public IReplayCallTarget {
public:
    // A recorded effect played again by a replay ("showParticle" with name, place, turn and life).
    bool PlayReplayCall(std::string_view methodName, const ReplayParameter& parameter) override;
    static GameParticlesManager* instance() { return Instance(); }
    static GameParticlesManager* create();

    std::string bloodParticlePrefab = "Blood";
    std::string dustParticlePrefab = "dust";
    std::string gearParticlePrefab = "gears";
    std::string meteorParticle = "meteor";
    std::string explodeParticle = "explosion";
    std::string explodePumpkinParticle = "pumpkin";
    std::string exploSmallParticle = "explosion_small";
    std::string exploStarParticle = "explosion_star";
    std::string lightingParticle = "lightning";
    std::vector<wd::Ref<wd::GameObject>> instantiatedPaticles;

    // The general effect: `particle` at `position` turned by `euler` (degrees) under `parent`
    // (the manager when none), removed after `aliveTime` seconds of game time.
    wd::GameObject* showParticle(const std::string& particle, const wd::Vec3& position, const wd::Vec3& euler,
                                 wd::Transform* parent, float aliveTime);
    void showBloodParticle(const wd::Vec3& position) { showParticle(bloodParticlePrefab, position, {}, nullptr, 3); }
    void showGearParticle(const wd::Vec3& position) { showParticle(gearParticlePrefab, position, {}, nullptr, 1); }
    void showMeteorParticle(const wd::Vec3& position) { showParticle(meteorParticle, position, {}, nullptr, 1.5f); }
    void showExplodeParticle(const wd::Vec3& position) { showParticle(explodeParticle, position, {}, nullptr, 5); }
    void showExplodePumpkinParticle(const wd::Vec3& position) { showParticle(explodePumpkinParticle, position, {}, nullptr, 5); }
    void showExplodeSmallParticle(const wd::Vec3& position) { showParticle(exploSmallParticle, position, {}, nullptr, 1); }
    void showExplodeStarParticle(const wd::Vec3& position) { showParticle(exploStarParticle, position, {}, nullptr, 1); }
    void showLightningParticle(const wd::Vec3& position);
    void ResetParticles();

    // IGameParticles
    void RemoveAllParticles() override { ResetParticles(); }
    void showParticle(const std::string& effect, const wd::Vec3& position, float seconds) override {
        showParticle(effect, position, {}, nullptr, seconds);
    }
    void showTearParticle(const std::string& effect, DollPart* tornPart, DollPart* connected) override;
    void showDustParticle(const wd::Vec3& position) override { showParticle(dustParticlePrefab, position, {}, nullptr, 2); }
    void showLightning(const wd::Vec3& position) override { showLightningParticle(position); }

    void start() override;
    void onDestroy() override;

private:
    wd::Routine removeAfter(wd::Ref<wd::GameObject> effect, float seconds);
    wd::Routine bleed(std::string effect, wd::Ref<DollPart> stump, wd::Vec3 anchor);
};
