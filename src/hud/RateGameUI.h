#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace wd {
class Button;
class Label;
class Transform;
} // namespace wd

// The "rate the game" prompt over the results: every tenth finished run until the player rated or
// declined for good (RatePrompt keeps the count), with the plain rate button or the one that pays
// coins. Rating opens the game's page; the coins are paid once, in the same step that marks the
// game rated, and fly to the counter.
class RateGameUI : public wd::Component {
public:
    static RateGameUI* create(wd::Transform* parent);

    wd::Ref<wd::GameObject> rateGroup;
    wd::Ref<wd::Button> btnRateNormal;
    wd::Ref<wd::Button> btnRateEarnCoin;

    // Called each time the results panel shows: counts the run and opens the prompt when due.
    void CheckShowRate();
    bool IsOpen() const;

    void RateEarnCoin();
    void RateNormal();
    void RateLater();
    void NeverRate();

    void update() override;

private:
    void hide();
};
