#pragma once
#include "core/UnlockMission.h"
#include "core/UnlockableByPlayShopItem.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a level template carries besides its builder; the built `Level` copies it.
struct LevelData {
    int32_t levelID = 0;
    int32_t levelOrder = 0;
    int32_t price = 0;
    float meanScore = 100000;
    std::vector<UnlockableByPlayShopItem> unlockItem; // empty: none (custom levels)
    std::string levelName;
    std::shared_ptr<UnlockMission> specialUnlock; // none when the level has no mission
    wd::Vec2 xBound{0, 0};
    wd::Vec2 yBound{0, 0};
    wd::Vec3 mapViewCamPos{0, 0, 0};
    float mapViewCamSize = 10;
    int32_t coinCount = 0;             // collectable coins placed in the level
    std::vector<int32_t> allowedProps; // prop ids the placers take; empty: every prop
    std::string picture;               // the level list's overview picture, under assets/

    // "<levelName>_CollectedCoinIndexList"
    std::string collectedCoinKey() const { return levelName + "_CollectedCoinIndexList"; }
    // The coins collected since the last daily reset, in the order they were collected.
    std::vector<int> CollectedCoinIndexList() const;
    void setCollectedCoinIndexList(const std::vector<int>& indices) const;
    // The coins the level has (none is none: a level without coins reports 0).
    float GetTotalCoin() const { return float(coinCount); }
    float GetCoinLeft() const;
    // The lifetime score's coin bonus in percent: in steps of 10, 0 to 300.
    float GetBonusPercentMultiplyRound() const;
    // The same without the steps, for progress bars.
    float GetBonusPercentMultiply() const;
    bool allowsProp(int32_t propId) const;
};

struct LevelTemplate : LevelData {
    wd::Prefab prefab; // builds the level's tree; the builder adds the `Level` component
};

using LevelList = std::vector<std::shared_ptr<LevelTemplate>>;
