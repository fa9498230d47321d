#pragma once
#include <array>
#include <cstdint>
#include <string>

// Lifetime statistics of the player, 32-bit integers in the preference store (default 0).
class StatsManager {
public:
    // The 17 keys in the order the statistics page shows them.
    static const std::array<const char*, 17>& PageOrder();

    static int32_t get(const std::string& key);
    static void set(const std::string& key, int32_t value);
    // Adds to a total; the sum saturates at the 32-bit range instead of wrapping.
    static void add(const std::string& key, int32_t amount);

#define WD_STAT(name)                                                                                                            \
    static int32_t name() { return get(#name); }                                                                                 \
    static void set_##name(int32_t value) { set(#name, value); }
    WD_STAT(STAT_totalDismount)
    WD_STAT(STAT_bestScore)
    WD_STAT(STAT_maxBoneBreak)
    WD_STAT(STAT_totalBoneBreaks)
    WD_STAT(STAT_totalheadBreaks)
    WD_STAT(STAT_totalspineBreaks)
    WD_STAT(STAT_totalarmsBreaks)
    WD_STAT(STAT_totallegsBreaks)
    WD_STAT(STAT_totalDismemberments)
    WD_STAT(STAT_maxDistance)
    WD_STAT(STAT_totalDistance)
    WD_STAT(STAT_maxFlips)
    WD_STAT(STAT_totalFlip)
    WD_STAT(STAT_maxAirTime)
    WD_STAT(STAT_totalAirTime)
    WD_STAT(STAT_vehicleBreaks)
    WD_STAT(STAT_maxSpeed)
#undef WD_STAT

    // Store only a value greater than the stored one. The best score is kept only in Normal mode.
    static void CheckBestScore(int32_t score);
    static void CheckMaxBoneBreak(int32_t value);
    static void CheckMaxDistance(int32_t value);
    static void CheckMaxFlip(int32_t value);
    static void CheckMaxAirTime(int32_t value);
    static void CheckMaxSpeed(int32_t value);
};
