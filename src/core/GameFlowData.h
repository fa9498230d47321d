#pragma once
#include "core/CustomizeSamples.h"
#include "core/GameAchievement.h"
#include "core/GameTypes.h"
#include "core/InstantiateObject.h"
#include "core/LevelTemplate.h"
#include "common/Singleton.h"
#include "core/UnlockableByPlayShopItem.h"
#include "platform/base/Event.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using FreeTrialList = std::vector<std::shared_ptr<UnlockableByPlayShopItem>>;

// The process-wide hub of the game: the built-in catalogue, the language packs and the play mode
// the menu hands to the gameplay scene (the menu page a run hands back goes through IMenuReturn).
// Fill the catalogue and the pack texts before the object wakes (the content's template does);
// start-up then runs once.
class GameFlowData : public Singleton<GameFlowData> {
public:
    std::vector<BackgroundColor> backgroundColorSamples;
    std::vector<GroundColor> groundColorSamples;
    std::vector<Element> elementSamples;
    std::vector<BackgroundMusic> backgroundMusicSamples;
    std::shared_ptr<LevelTemplate> levelPrefab;
    LevelList levelList;
    ItemPool dollPoolPrefab;
    ItemPool vehiclePoolPrefab;
    ItemPool kitPoolPrefab;
    ItemPool propPoolPrefab;
    std::vector<GameAchievement> achievementPool;
    nlohmann::json langEN, langRUS, langGER, langSPN, langITA, langCN;
    nlohmann::json selectedLangpack;
    std::string langEngPack, langRusPack, langGerPack, langSpnPack, langItaPack;
    FreeTrialList freeTrialItem;
    bool isFreeTrialItem = false;
    wd::Event<const FreeTrialList&> OnAddFreeTrialItem;
    PlayMode currentPlayMode = PlayMode::Normal;
    std::vector<std::string> flagIds;
    float TimeInEditorMode = 0;

    void LoadOnceTime() override;

    // The `levelID` of the first level named so; -1 (logged) when none is.
    int GetLevelId(const std::string& levelName) const;
    static std::shared_ptr<ItemTemplate> GetPrefab(const std::string& itemName, const ItemPool& pool);
    std::shared_ptr<ItemTemplate> GetDollPrefab(const std::string& name) const { return GetPrefab(name, dollPoolPrefab); }
    std::shared_ptr<ItemTemplate> GetVehiclePrefab(const std::string& name) const { return GetPrefab(name, vehiclePoolPrefab); }
    std::shared_ptr<ItemTemplate> GetKitPrefab(const std::string& name) const { return GetPrefab(name, kitPoolPrefab); }
    std::shared_ptr<ItemTemplate> GetPropPrefab(const std::string& name) const { return GetPrefab(name, propPoolPrefab); }

    void SortLevels();
    void CheckResetCollectCoinLevel();

    void AddFreeTrial(const std::shared_ptr<UnlockableByPlayShopItem>& item);
    void ResetFreeTrialList() { freeTrialItem = {}; }

    // Achievements are kept by the achievement service; without one these do nothing.
    void UpdateAchievement(ACHIEVEMENT_ID id, int64_t amount);
    void TakeAchievement(ACHIEVEMENT_ID id);
    int CountComplete() const;

    // The level list's last scroll position, kept in the preference store.
    static wd::Vec3 posScrollView();
    static void setPosScrollView(const wd::Vec3& v);
    static wd::Vec2 posOffset();
    static void setPosOffset(const wd::Vec2& v);

    // The text of `key` in the selected pack; "" when the pack lacks it or there is no hub.
    static std::string Text(const std::string& key);
};
