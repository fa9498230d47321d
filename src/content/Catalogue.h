#pragma once
#include "core/CustomizeSamples.h"
#include "core/GameAchievement.h"
#include "core/InstantiateObject.h"
#include "core/LevelTemplate.h"
#include "platform/core/Prefab.h"
#include "progression/SeasonalEvent.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace content {

// The built-in content as read from assets/data: everything `GameFlowData` holds at start-up.
struct Catalogue {
    LevelList levels;     // the player's levels
    LevelList testLevels; // test grounds: played by name, never listed
    ItemPool dolls, vehicles, kits, props;
    std::vector<GameAchievement> achievements;
    std::vector<BackgroundColor> backgroundColorSamples;
    std::vector<GroundColor> groundColorSamples;
    std::vector<Element> elementSamples;
    std::vector<BackgroundMusic> backgroundMusicSamples;
    std::vector<std::string> flagIds;
    std::vector<SeasonalEvent> seasonalEvents; // each says when it runs
    std::string langEN, langRUS, langGER, langSPN, langITA;

    // The level template named so (a test ground too), or null.
    std::shared_ptr<LevelTemplate> level(const std::string& levelName) const;
};

// Reads the catalogue from `assets` (the assets folder). Throws ContentError naming the file.
Catalogue loadCatalogue(const std::string& assets);

// One entry of the catalogue's `achievementPool`. Throws ContentError naming `what`.
GameAchievement makeAchievement(const nlohmann::json& entry, const std::string& what);

// The template of the process-wide hub, filled from the catalogue before it wakes.
wd::Prefab gameFlowDataPrefab(const Catalogue& catalogue);

} // namespace content
