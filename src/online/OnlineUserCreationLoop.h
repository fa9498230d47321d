#pragma once
#include "common/Singleton.h"

// Makes this device's profile: while none exists, one try a second (real time) for as long as the
// game runs, each under a new random name, never two at once. Once the profile exists, it settles
// the held coins of an upload the game did not see through, trying again while the cloud is away.
// Lives across scenes.
class OnlineUserCreationLoop : public GameSingleton<OnlineUserCreationLoop> {
public:
    static constexpr double kRetrySeconds = 1.0;

    static OnlineUserCreationLoop* Ensure();
    int attempts() const { return attempts_; }

    void update() override;

private:
    void settleHold(double now);

    bool creating_ = false;
    bool settling_ = false, settled_ = false;
    double nextSettle_ = 0;
    double nextTry_ = 0;
    int attempts_ = 0;
};
