/*
 * Adds progress to the catalogue's achievements and pays out their prizes. The state is reached
 * through the hub's pool, so without a hub updates and counts find nothing to do. Collecting
 * gathers the ready achievements first, then raises their steps inside the wallet's transaction,
 * and announces the change only after payment succeeds.
 */
#include "core/AchievementService.h"

#include "common/Hook.h"
#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "progression/PlayerPersistentData.h"

#include <limits>

AchievementService* AchievementService::ensure() {
    if (AchievementService* live = Instance()) return live;
    return wd::GameObject::create("AchievementService")->addComponent<AchievementService>();
}

void AchievementService::onAwake() { Hook<IAchievementService>::set(this); }

void AchievementService::onDestroy() {
    Hook<IAchievementService>::clear(this);
    GameSingleton<AchievementService>::onDestroy();
}

const std::vector<GameAchievement>& AchievementService::Pool() {
    // A lasting empty list, because the function returns a reference.
    static const std::vector<GameAchievement> none;
    GameFlowData* hub = GameFlowData::gInstance();
    return hub ? hub->achievementPool : none;
}

void AchievementService::UpdateAchievement(ACHIEVEMENT_ID id, int64_t amount) {
    for (const GameAchievement& a : Pool())
        if (a.achieID == id) a.UpdateAchievement(amount);
    // Fires even when no achievement had this id.
    onAchievementChange();
}

int64_t AchievementService::Collect(ACHIEVEMENT_ID id) {
    std::vector<const GameAchievement*> ready;
    int64_t prize = 0;
    for (const GameAchievement& a : Pool()) {
        if (a.achieID != id || !a.CanReward()) continue;
        ready.push_back(&a);
        const int64_t reward = a.GetReward();
        // Compares before adding, since signed overflow is undefined; a sum too large stops at the
        // maximum.
        prize = prize > std::numeric_limits<int64_t>::max() - reward ? std::numeric_limits<int64_t>::max() : prize + reward;
    }
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    // The empty check also protects `ready.front()` below.
    if (ready.empty() || !wallet) return 0;
    // Every step raised is paid for, together: a kill between the two keeps neither.
    const bool paid = wallet->credit(prize, std::string("achievement ") + ready.front()->DescriptionKey(), [&] {
        for (const GameAchievement* a : ready) a->TakeReward();
        return true;
    });
    if (!paid) return 0;
    onAchievementChange();
    return prize;
}

int32_t AchievementService::CountComplete() {
    int32_t ready = 0;
    for (const GameAchievement& a : Pool())
        if (a.CanReward()) ++ready;
    return ready;
}
