#pragma once
#include "core/GameTypes.h"

#include <cstdint>

// The achievements' side of the catalogue hub, provided by the achievement service.
class IAchievementService {
public:
    virtual ~IAchievementService() = default;
    // Every achievement with this id takes `amount` as progress; then the menu's list refreshes.
    virtual void UpdateAchievement(ACHIEVEMENT_ID id, int64_t amount) = 0;
    virtual void TakeAchievement(ACHIEVEMENT_ID id) = 0;
    virtual int32_t CountComplete() = 0;
};
