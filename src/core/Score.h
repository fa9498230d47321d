#pragma once
#include "core/GameTypes.h"
#include "platform/base/Event.h"

#include <cstdint>

// The points of one run, by kind, with their total. Points count only while the run is simulated.
class Score {
public:
    int64_t totalScore = 0;
    int64_t damageScore = 0;
    int64_t airScore = 0;
    int64_t flipScore = 0;
    int64_t boneBreakScore = 0;
    int64_t vehicleScore = 0;
    int64_t dismemberScore = 0;
    wd::Event<int64_t, int64_t> OnScoreChange;   // (points just added, new total)
    wd::Event<int64_t, SCORE_TYPE> OnScoreAdded; // (points just added, their kind)

    void addScore(int64_t amount, SCORE_TYPE type);
    void reset();
    int64_t byType(SCORE_TYPE type) const;
};
