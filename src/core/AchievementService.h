#pragma once
#include "common/Singleton.h"
#include "core/GameAchievement.h"
#include "core/IAchievementService.h"
#include "platform/base/Event.h"

#include <vector>

// The achievements of the catalogue (`GameFlowData::achievementPool`): runs, coins and rewarded
// advertisements add to their counts, the achievement screen collects their prizes through the
// wallet, and the menu's badge counts the prizes waiting. It is the IAchievementService provider
// and lives for the whole process.
class AchievementService : public GameSingleton<AchievementService>, public IAchievementService {
public:
    // After every change of a count or a step: the list's tiles and the menu's badge refresh.
    static inline wd::Event<> onAchievementChange;

    static AchievementService* ensure();
    // The catalogue's achievements (empty without a hub).
    static const std::vector<GameAchievement>& Pool();

    void UpdateAchievement(ACHIEVEMENT_ID id, int64_t amount) override;
    // Collects every achievement with this id whose prize is ready: each one's step rises and each
    // one's prize is paid, in one wallet transaction. The coins paid (0 when none was ready or the
    // wallet refused, and then no step rises).
    int64_t Collect(ACHIEVEMENT_ID id);
    void TakeAchievement(ACHIEVEMENT_ID id) override { Collect(id); }
    int32_t CountComplete() override;

    void onDestroy() override;

protected:
    void onAwake() override;
};
