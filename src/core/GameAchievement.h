#pragma once
#include "core/GameTypes.h"

#include <cstdint>
#include <string>

// One endless, stepped goal: it counts something the player does; when the count reaches the
// current step's goal its prize can be collected, and the step rises with a larger goal and prize
// while the count keeps running. Configuration only: the count and the step live in the
// preference store under `prepKey` + "_CurrentAmount" (decimal text) and `prepKey` + "_Step".
class GameAchievement {
public:
    static constexpr float kBarWidth = 858; // the progress bar's full width on a tile, in pixels

    ACHIEVEMENT_ID achieID = ACHIEVEMENT_ID::COMPLETEDISMOUNT;
    int32_t baseAmount = 1; // goal of step 0
    int32_t baseReward = 0; // prize of step 0, in coins
    std::string prepKey;

    // The running count; a stored text that is not a 64-bit number reads as 0 (logged).
    int64_t CurrentPlayingAmount() const;
    void setCurrentPlayingAmount(int64_t amount) const;
    int32_t CurrentStep() const;

    // Goal and prize of the current step, or of step `step`: (s + 1) × 1.2^s × baseAmount and
    // 1.3^s × baseReward, in single precision, truncated (and held at the 64-bit range).
    int64_t GetAmount() const { return AmountAt(CurrentStep()); }
    int64_t GetReward() const { return RewardAt(CurrentStep()); }
    int64_t AmountAt(int32_t step) const;
    int64_t RewardAt(int32_t step) const;

    // The language key of the description ("" for an id without one).
    const char* DescriptionKey() const;
    // The description in the selected pack, and the same with the current goal put in for "{0}".
    std::string Description() const;
    std::string DetailDescription() const;

    // count += amount (held at the 64-bit range; a negative amount changes nothing).
    void UpdateAchievement(int64_t amount) const;
    bool CanReward() const { return CurrentPlayingAmount() >= GetAmount(); }
    // The store write of taking the current prize: the step rises by one.
    void TakeReward() const;
    // How full the bar is: count / goal in single precision, held to 0…1.
    float Progress() const;
    // The bar's width on a tile: round(Progress × 858).
    int32_t ProgressWidth() const;

    std::string amountKey() const { return prepKey + "_CurrentAmount"; }
    std::string stepKey() const { return prepKey + "_Step"; }
};
