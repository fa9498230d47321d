#pragma once
#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace wd {
class GameObject;
class Label;
class ProgressBar;
} // namespace wd

// Our stand-in for an advertising network, which a desktop game does not have: "advertisements"
// are house ads of our own (a full-screen panel showing off a level, a vehicle or a doll) that play
// for a few seconds of real time. A rewarded one pays only when watched to the end; the Skip button
// closes it without the reward. Each kind is ready again a second after it closed, like a network
// that loads the next ad.
class HouseAds : public wd::Component {
public:
    enum class Kind { Rewarded, Interstitial };

    float rewardedSeconds = 4;
    float interstitialSeconds = 2.5f;
    float reloadSeconds = 1;

    bool isReady(Kind kind) const;
    bool isShowing() const { return showing_; }
    // Shows one; `onClosed(rewarded)` runs when it closes. False when none is ready.
    bool show(Kind kind, std::function<void(bool rewarded)> onClosed);
    // Closes the ad on screen now, without the reward (the Skip button; tests).
    void skip();

    void awake() override;
    void update() override;

private:
    void close(bool rewarded);
    std::string nextPitch();

    bool showing_ = false;
    Kind kind_ = Kind::Rewarded;
    double shownAt_ = 0;
    double readyAt_[2] = {0, 0};
    int pitch_ = 0;
    std::function<void(bool)> onClosed_;
    wd::Ref<wd::GameObject> overlay_;
    wd::ProgressBar* bar_ = nullptr;
    wd::Label* countdown_ = nullptr;
};
