/*
 * Works out a level's remaining coins, score bonus and allowed props from its data, the stored
 * coin list and the player's profile. Without a profile the lifetime score counts as 0.
 */
#include "core/LevelTemplate.h"

#include "core/CoinIndexList.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <cmath>

std::vector<int> LevelData::CollectedCoinIndexList() const {
    return CoinIndexList::parse(wd::Prefs::getString(collectedCoinKey(), ""));
}

void LevelData::setCollectedCoinIndexList(const std::vector<int>& indices) const {
    wd::Prefs::setString(collectedCoinKey(), CoinIndexList::format(indices));
}

// Held at 0 when the stored list is longer than the level's coin count.
float LevelData::GetCoinLeft() const { return std::max(0.0f, GetTotalCoin() - float(CollectedCoinIndexList().size())); }

namespace {
float lifetimeScore(int32_t levelID) {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    return profile ? profile->GetTotalLevelScore(levelID) : 0.0f;
}
} // namespace

// With meanScore 100000, a lifetime score of 250000 gives 2.5, cut to 2, so 20 percent; 3000000
// reaches the cap of 300.
float LevelData::GetBonusPercentMultiplyRound() const {
    if (meanScore <= 0) return 0;
    return std::clamp(std::trunc(lifetimeScore(levelID) / meanScore) * 10.0f, 0.0f, 300.0f);
}

// The same 250000 gives 25.0001 here; the result never falls to 0.
float LevelData::GetBonusPercentMultiply() const {
    if (meanScore <= 0) return 0.0001f;
    return std::clamp(0.0001f + lifetimeScore(levelID) / meanScore * 10.0f, 0.0001f, 300.0f);
}

bool LevelData::allowsProp(int32_t propId) const {
    return allowedProps.empty() || std::find(allowedProps.begin(), allowedProps.end(), propId) != allowedProps.end();
}
