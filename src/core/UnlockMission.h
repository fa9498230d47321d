#pragma once
#include "core/GameTypes.h"
#include "platform/base/Event.h"

#include <cstdint>
#include <string>

enum class MissionType : int32_t { None = 0, Score = 1, ScoreWithVehicle = 2 };

// A level's unlock mission: beat `amount` `requireTime` times to win an item (or coins).
class UnlockMission {
public:
    bool doneFromStart = false;
    MissionType missionType = MissionType::None;
    int32_t amount = 0;
    int32_t requireTime = 0;
    SHOP_TYPE unlockType = SHOP_TYPE::DOLL;
    int32_t unlockSID = 0;
    wd::Event<SHOP_TYPE, int32_t> OnCompleteUnlockMission;

    // "UnlockMission:VEHICLE:3"
    std::string prefKey() const;
    // "VEHICLE3"
    std::string itemString() const;
    int32_t count() const;
    bool hasItemUnlocked() const;
    bool doneMission() const { return count() >= requireTime; }

    // Credits a finished run.
    void AddUnlock(int64_t scoreAmount, bool hasVehicle);
    void Unlock();
    std::string ToString() const;
};
