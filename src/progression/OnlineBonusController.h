#pragma once
#include "common/Singleton.h"

#include <cstdint>
#include <string>

class PlayerPersistentData;

// The menu's timed play bonus: a coin gift every 300 s of real time played, its amount drawn from
// 1000 to 4999 each time. Not saved: every start of the game begins a new wait. The rules take the
// time as an argument, so they can be played through without waiting.
class OnlineBonusController : public GameSingleton<OnlineBonusController> {
public:
    static constexpr float kRewardDuration = 300.0f;
    static constexpr int kMinReward = 1000, kMaxReward = 4999;

    double lastTimeGetReward = 0; // real seconds since start
    float rewardDuration = kRewardDuration;
    int32_t nextReward = kMinReward;

    static OnlineBonusController* Ensure();

    bool canGetReward(double now) const;
    // Seconds until the gift is ready, 0 when it is.
    float GetTimeLeft(double now) const;
    // Pays `multiplier` times the gift through the wallet and starts a new wait with a new amount;
    // answers the coins paid (0 when it was not ready).
    int64_t Collect(PlayerPersistentData& wallet, double now, int multiplier, const std::string& reason);
    // The wait starts again at `now` with a new amount.
    void Restart(double now);
    // "MM:SS" of a time left, or "Reward is READY!".
    static std::string FormatTimeLeft(float seconds);

protected:
    void onAwake() override;
};
