#pragma once
#include "core/CoinIngame.h"
#include "core/IStaticObject.h"
#include "core/LevelTemplate.h"
#include "core/PropPlacer.h"
#include "platform/core/Component.h"

#include <vector>

// The stage of a run: ground, hazards, the two spawn points, prop slots, bounds and the overview
// camera. Built-in levels come from templates; custom levels are built from a level file.
class Level : public wd::Component, public LevelData {
public:
    std::vector<PropPlacer*> placers;
    wd::Ref<wd::GameObject> noVehicleSpawn;
    wd::Ref<wd::GameObject> vehicleSpawn;
    std::vector<IStaticObject*> StaticObject;
    std::vector<CoinIngame*> coinIngames;
    int32_t coinsPickedUp = 0; // the coins the run under way picked up in the level

    void awake() override;
    void start() override;

    bool hasPlacers() const { return true; }
    // The spawn point for a doll with or without a vehicle (null when the level lacks it).
    wd::Transform* spawnPoint(bool withVehicle) const;
    void showPropPlacers();
    void hidePropPlacers();

    void ResetLevel();
    void StartSimulateStaticObject();
    void ResetStaticObject();
    void GetStaticObject();

    void SavePropPlacerData();
    void LoadSavedProp();
    void clearProps();
    int placerIndex(const PropPlacer* placer) const;

    void exportPropPlacers();
    void exportPropViewCam();

    void AddTotalLevelScore(int64_t amount);

    // How far past its walls, or under its floor, something may be before it has left the level:
    // a doll there ends its run at once, and the level's world floor lies further down still.
    static constexpr float kOutsideMargin = 30;
    // The overview camera shows this much more than mapViewCamSize, so the prop places keep clear
    // of the screen's edges.
    static constexpr float kOverviewZoomOut = 1.3f;
    // Whether `at` lies that far past a side or under the bottom of the bounds (however high it
    // flies, it is still over the level). A level without bounds has no outside.
    bool outsideWorld(wd::Vec3 at) const;

    // The coins among the level's children.
    std::vector<CoinIngame*> GetCoinsIngame() const;
    void OnCollectCoin(int32_t index);

    std::string savedPropKey() const { return "SavedPropDataLevel_" + levelName; }

private:
    void collectStaticObjects();
    void setUpCoins();
    bool hasBounds() const { return xBound.x < xBound.y && yBound.x < yBound.y; }
    // An unseen floor far under the whole level: whatever falls out of it (vehicle parts, props)
    // comes to rest there instead of falling for ever.
    void buildWorldFloor();
};
