/*
 * Turns a run's total score into coins and the description lines that go with them. The score is
 * exchanged, compressed into base coins, and each bonus is then taken as a percentage of that same
 * base, so bonuses add up and do not compound.
 */
#include "hud/EndgameCoins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t truncated(double v) {
    // NaN is the one value that differs from itself; it becomes 0 because converting it to an
    // integer is undefined.
    if (!(v == v)) return 0;
    v = std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return int32_t(std::trunc(v));
}

} // namespace

int32_t EndgameCoins::compress(int32_t raw) {
    if (raw <= 1000) return raw;
    // Each band starts from the previous band's full yield: 2500 raw gives 1800 + 500 × 0.6 =
    // 2100.
    if (raw <= 2000) return truncated(1000 + (raw - 1000) * 0.8);
    if (raw <= 3000) return truncated(1800 + (raw - 2000) * 0.6);
    if (raw <= 4000) return truncated(2400 + (raw - 3000) * 0.4);
    return truncated(2800 + (double(raw) - 4000) * 0.2);
}

float EndgameCoins::levelBonusPercent(float totalLevelScore, float meanScore) {
    if (!(meanScore > 0)) return 0;
    // Whole multiples count: 250000 over a mean of 100000 floors to 2, giving 20 %.
    const float p = 10.0f * std::floor(totalLevelScore / meanScore);
    return std::clamp(p, 0.0f, 300.0f);
}

std::string EndgameCoins::bonusText(const char* what, float percent) {
    return std::string("[323232]") + what + "([E37115]+" + std::to_string(int64_t(std::lround(percent))) + "%[323232]):";
}

EndgameCoins EndgameCoins::compute(const Input& in) {
    EndgameCoins c;
    const int32_t score32 = truncated(double(in.totalScore));
    c.raw = truncated(float(score32) * in.coinExchangeRate);
    c.base = compress(c.raw);
    c.levelPercent = levelBonusPercent(in.totalLevelScore, in.meanScore);
    // At 0 % the default text without a percentage stays.
    if (c.levelPercent != 0) c.levelText = bonusText("Level Bonus", c.levelPercent);
    c.levelBonus = truncated(float(c.base) * c.levelPercent / 100.0f);
    if (in.hasVehicle) {
        c.vehicleText = bonusText("Vehicle Bonus", in.vehicleBonusPercent);
        c.vehicleBonus = truncated(float(c.base) * in.vehicleBonusPercent / 100.0f);
    }
    if (in.hasDoll) {
        c.dollText = bonusText("Doll Bonus", in.dollBonusPercent);
        c.dollBonus = truncated(float(c.base) * in.dollBonusPercent / 100.0f);
    }
    c.total = c.base + c.levelBonus + c.vehicleBonus + c.dollBonus;
    return c;
}
