/*
 * Runs a repeating wait that ends in a random coin gift, measured against the time the caller
 * passes in. Waking starts the first wait; collecting pays through the wallet and then starts the
 * next. The amount is drawn when a wait begins, so it is already fixed while the player waits.
 */
#include "progression/OnlineBonusController.h"

#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

OnlineBonusController* OnlineBonusController::Ensure() {
    if (OnlineBonusController* live = Instance()) return live;
    return wd::GameObject::create("OnlineBonusController")->addComponent<OnlineBonusController>();
}

void OnlineBonusController::onAwake() { Restart(wd::Time::realtimeSinceStartup()); }

void OnlineBonusController::Restart(double now) {
    lastTimeGetReward = now;
    // A generator of its own: a draw from the game's seeded one would change every run after it.
    static wd::RandomSource gifts{std::random_device{}()};
    nextReward = gifts.range(kMinReward, kMaxReward + 1);
}

bool OnlineBonusController::canGetReward(double now) const { return now - lastTimeGetReward >= rewardDuration; }

float OnlineBonusController::GetTimeLeft(double now) const {
    // Clamped at both ends: long after the wait it stays 0, and a `now` before the start gives the
    // full wait.
    return std::clamp(float(rewardDuration - (now - lastTimeGetReward)), 0.0f, rewardDuration);
}

int64_t OnlineBonusController::Collect(PlayerPersistentData& wallet, double now, int multiplier, const std::string& reason) {
    if (!canGetReward(now) || multiplier < 1) return 0;
    const int64_t amount = int64_t(nextReward) * multiplier;
    // A refused credit leaves the timer and the amount untouched, so the same gift can be
    // collected on another try.
    if (!wallet.credit(amount, reason)) return 0;
    Restart(now);
    return amount;
}

std::string OnlineBonusController::FormatTimeLeft(float seconds) {
    // Rounded up, so the label reads ready exactly when the gift is.
    const int s = int(std::ceil(seconds));
    if (s <= 0) return "Reward is READY!";
    char text[16];
    // 299.2 seconds were rounded up to 300 and read 05:00.
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}
