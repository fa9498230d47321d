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
    std::vector<UnlockableByPlayShopItem> unlockItem;   // empty: none (custom levels)
    std::string levelName;
    std::shared_ptr<UnlockMission> specialUnlock;       // none when the level has no mission
    wd::Vec2 xBound{0, 0};
    wd::Vec2 yBound{0, 0};
    wd::Vec3 mapViewCamPos{0, 0, 0};
    float mapViewCamSize = 10;
    int32_t coinCount = 0;                              // collectable coins placed in the level
};

struct LevelTemplate : LevelData {
    wd::Prefab prefab; // builds the level's tree; the builder adds the `Level` component

    // "<levelName>_CollectedCoinIndexList"
    std::string collectedCoinKey() const { return levelName + "_CollectedCoinIndexList"; }
};

using LevelList = std::vector<std::shared_ptr<LevelTemplate>>;
