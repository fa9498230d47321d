#pragma once
#include "core/IStaticObject.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "props/PropRegistry.h"

#include <vector>

// Drops meteors from random points along its width while the run is being simulated: `numSpawn`
// independent droppers, each first after 1 s, then every 0.25 to 0.75 s (its own period), for the
// first `duration` seconds of each run (0: the whole run; a sky that clears lets a doll lying
// under it come to rest, so the run can end). The level's reset removes the meteors still falling,
// so none fall into the next run.
class MeteorShower : public wd::Component, public IStaticObject {
public:
    wd::Prefab meteorPrefab;
    float boundLeft = -8;
    float boundRight = 8;
    int32_t numSpawn = 3;
    float duration = 0;

    // One drop.
    void spawnMeteor();
    // The meteors it dropped that have not exploded yet.
    size_t fallingMeteors();

    void StopSimulate() override {}
    void StartSimulate() override;
    void SavePosition() override {}
    void ResetObject() override;

    void start() override;

private:
    wd::Routine dropper(float period);
    std::vector<wd::Ref<wd::GameObject>> meteors_;
    double launchedAt_ = 0;
};

PropTypeInfo meteorShowerType();
