/*
 * Keeps the progress of one stepped goal in the preference store and works out its goals, prizes
 * and texts from the configuration. Every query reads the store again, so objects with the same
 * prepKey share one count and one step. Progress flows from UpdateAchievement() into the count,
 * which is measured against the goal that the stored step gives; TakeReward() moves only the step.
 */
#include "core/GameAchievement.h"

#include "core/GameFlowData.h"
#include "platform/base/Log.h"
#include "platform/base/NumberExtension.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Truncated toward zero; 2^63 and above (and infinity) hold at the largest count.
int64_t truncated(float value) {
    // The negated test also turns NaN into 0.
    if (!(value > 0)) return 0;
    // The cast below is undefined from 2^63 up, so this test must come first.
    if (value >= 9.2233720368547758e18f) return kMax;
    return int64_t(value);
}

} // namespace

int64_t GameAchievement::CurrentPlayingAmount() const {
    const std::string text = wd::Prefs::getString(amountKey(), "0");
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking where parsing ended refuses text such as "12x", which would otherwise read as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        wd::Log::error("Achievement " + prepKey + ": the stored count \"" + text + "\" is not a number; it counts from 0");
        return 0;
    }
    return value;
}

void GameAchievement::setCurrentPlayingAmount(int64_t amount) const { wd::Prefs::setString(amountKey(), std::to_string(amount)); }

int32_t GameAchievement::CurrentStep() const { return std::max(0, wd::Prefs::getInt(stepKey(), 0)); }

int64_t GameAchievement::AmountAt(int32_t step) const {
    // The step's factor added step + 1 times, as single-precision sums do (2.4, 4.32, 6.912...).
    const float term = std::pow(1.2f, float(step));
    float sum = 0;
    // Step 1 with a base of 10 adds 1.2 twice: 2.4, a goal of 24. A sum that reaches infinity ends
    // the loop early.
    for (int32_t i = 0; i <= step && std::isfinite(sum); ++i) sum += term;
    return truncated(sum * float(baseAmount));
}

int64_t GameAchievement::RewardAt(int32_t step) const { return truncated(std::pow(1.3f, float(step)) * float(baseReward)); }

const char* GameAchievement::DescriptionKey() const {
    static const char* const keys[] = {"completedismount", "scorepoints",       "breakbonetimes", "dismemberparts", "onairfor",
                                       "doflips",          "breakvehicleparts", "earncoins",      "watchvideostime"};
    const auto id = int32_t(achieID);
    return id >= 0 && id < int32_t(std::size(keys)) ? keys[id] : "";
}

std::string GameAchievement::Description() const {
    const std::string key = DescriptionKey();
    if (key.empty()) return "Test Description";
    const std::string text = GameFlowData::Text(key);
    return text.empty() ? key : text;
}

std::string GameAchievement::DetailDescription() const {
    std::string text = Description();
    const std::string goal = std::to_string(GetAmount());
    // The search resumes behind the inserted number, so each placeholder is replaced once.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + goal.size()))
        text.replace(at, 3, goal);
    return text;
}

void GameAchievement::UpdateAchievement(int64_t amount) const {
    if (amount <= 0) return;
    const int64_t count = CurrentPlayingAmount();
    // Comparing with kMax - amount avoids the overflow that count + amount could cause.
    setCurrentPlayingAmount(count > kMax - amount ? kMax : count + amount);
}

void GameAchievement::TakeReward() const { wd::Prefs::setInt(stepKey(), CurrentStep() + 1); }

float GameAchievement::Progress() const {
    const int64_t goal = GetAmount();
    // A goal of 0 shows a full bar and keeps the division defined.
    if (goal <= 0) return 1;
    return std::clamp(float(CurrentPlayingAmount()) / float(goal), 0.0f, 1.0f);
}

int32_t GameAchievement::ProgressWidth() const { return int32_t(wd::roundHalfEven(double(Progress() * kBarWidth))); }
