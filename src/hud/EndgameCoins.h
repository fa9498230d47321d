#pragma once
#include <cstdint>
#include <string>

// The coins a finished run earns on a built-in level: the total score exchanged and compressed
// into base coins, then the level, vehicle and doll bonuses on that base, with the descriptions
// the results panel shows.
struct EndgameCoins {
    int32_t raw = 0; // total score × exchange rate, before compression
    int32_t base = 0;
    int32_t levelBonus = 0;
    int32_t vehicleBonus = 0;
    int32_t dollBonus = 0;
    int32_t total = 0;
    float levelPercent = 0; // the level's rounded bonus percentage
    std::string baseText = "[323232]Coins:";
    std::string levelText = "[323232]Level Bonus:";
    std::string vehicleText = "[323232]Vehicle Bonus:";
    std::string dollText = "[323232]Doll Bonus:";

    struct Input {
        int64_t totalScore = 0;
        float coinExchangeRate = 0.03f;
        float totalLevelScore = 0; // the level's accumulated score
        float meanScore = 100000;
        bool hasVehicle = false;
        float vehicleBonusPercent = 0;
        bool hasDoll = false;
        float dollBonusPercent = 0;
    };
    static EndgameCoins compute(const Input& input);

    // raw coins → base coins: full up to 1000, then 0.8, 0.6, 0.4 and 0.2 a coin per further 1000.
    static int32_t compress(int32_t raw);
    // The level's rounded bonus: min(300, 10 × floor(total / mean)), at least 0.
    static float levelBonusPercent(float totalLevelScore, float meanScore);
    // "{0}Level Bonus({1}+{2:0}%{3}):" with the base and bonus colour tags.
    static std::string bonusText(const char* what, float percent);
};
