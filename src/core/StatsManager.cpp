/*
 * Keeps the player's lifetime statistics as integers read and written straight through wd::Prefs,
 * with no copy held here. Totals grow through add, while records go through the Check functions,
 * which share keepMax. The key text is what ties a value to its statistic, so a renamed key starts
 * from 0 again.
 */
#include "core/StatsManager.h"

#include "core/GameFlowData.h"
#include "platform/store/PreferenceStore.h"

#include <limits>

namespace {
// Only a strictly greater value is written; a key not yet stored reads as 0, so zero or a negative
// value never creates one.
void keepMax(const char* key, int32_t value) {
    if (value > StatsManager::get(key)) StatsManager::set(key, value);
}
} // namespace

const std::array<const char*, 17>& StatsManager::PageOrder() {
    static const std::array<const char*, 17> order = {"STAT_totalDismount",   "STAT_bestScore",          "STAT_maxBoneBreak",
                                                      "STAT_totalBoneBreaks", "STAT_totalheadBreaks",    "STAT_totalspineBreaks",
                                                      "STAT_totalarmsBreaks", "STAT_totallegsBreaks",    "STAT_maxDistance",
                                                      "STAT_totalDistance",   "STAT_maxFlips",           "STAT_totalFlip",
                                                      "STAT_maxAirTime",      "STAT_totalAirTime",       "STAT_vehicleBreaks",
                                                      "STAT_maxSpeed",        "STAT_totalDismemberments"};
    return order;
}

int32_t StatsManager::get(const std::string& key) { return wd::Prefs::getInt(key, 0); }
void StatsManager::set(const std::string& key, int32_t value) { wd::Prefs::setInt(key, value); }

void StatsManager::add(const std::string& key, int32_t amount) {
    // Summed in 64 bits so the addition cannot overflow before the clamp: 2147483000 + 1000 gives
    // 2147484000, which is stored as 2147483647.
    const int64_t sum = int64_t(get(key)) + amount;
    const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    set(key, int32_t(sum < lo ? lo : sum > hi ? hi : sum));
}

void StatsManager::CheckBestScore(int32_t score) {
    GameFlowData* hub = GameFlowData::gInstance();
    // Without a GameFlowData the play mode is unknown and the score still counts.
    if (hub && hub->currentPlayMode != PlayMode::Normal) return;
    keepMax("STAT_bestScore", score);
}
void StatsManager::CheckMaxBoneBreak(int32_t value) { keepMax("STAT_maxBoneBreak", value); }
void StatsManager::CheckMaxDistance(int32_t value) { keepMax("STAT_maxDistance", value); }
void StatsManager::CheckMaxFlip(int32_t value) { keepMax("STAT_maxFlips", value); }
void StatsManager::CheckMaxAirTime(int32_t value) { keepMax("STAT_maxAirTime", value); }
void StatsManager::CheckMaxSpeed(int32_t value) { keepMax("STAT_maxSpeed", value); }
