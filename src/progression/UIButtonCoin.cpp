/*
 * Shows the coin balance as text and animates the label when coins are spent or earned. The stored
 * balance changes at once and only the label lags behind it. The label is written from three
 * places: the profile's coin event, the countdown routine and each landing coin. The event and the
 * landings both subtract the credit still in flight, which PlayFlyCoinEfx raises and coinLanded
 * lowers.
 */
#include "progression/UIButtonCoin.h"

#include "progression/PlayerPersistentData.h"
#include "progression/UICoinFly.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"

#include <cmath>

void UIButtonCoin::start() {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
        coinListener_ = profile->OnCoinChange.add([this](int32_t o, int32_t n) { showCoin(o, n); });
        // Remembers that a listener was added, so onDestroy removes one only when start() found a
        // profile.
        listening_ = true;
        show(std::to_string(int64_t(std::trunc(profile->Coin()))));
    }
}

void UIButtonCoin::onDestroy() {
    if (listening_)
        if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) profile->OnCoinChange.remove(coinListener_);
    Singleton<UIButtonCoin>::onDestroy();
}

void UIButtonCoin::show(const std::string& text) {
    labelText = text;
    if (setLabel) setLabel(text);
}

void UIButtonCoin::ShowButton(bool visible) {
    if (auto* b = button.get()) b->setActive(visible);
}

bool UIButtonCoin::CheckEnoughCoin(int32_t price) const {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    return profile && float(price) <= profile->Coin();
}

// With a balance of 150 of which 100 is still flying, the label shows 50.
void UIButtonCoin::showCoin(int32_t, int32_t newValue) { show(std::to_string(int64_t(newValue) - flyingCredit_)); }

void UIButtonCoin::PlayDecreaseCoinVfx(int32_t coinValue) {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!profile) return;
    const float before = profile->Coin();
    // The coin event shows the lowered balance first; the countdown then rewrites the label
    // starting from `before`.
    profile->setCoin(before - float(coinValue));
    startRoutine(countDown(before, coinValue));
}

void UIButtonCoin::showSpent(float from, int32_t coinValue) { startRoutine(countDown(from, coinValue)); }

wd::Routine UIButtonCoin::countDown(float from, int32_t coinValue) {
    const auto start = int64_t(std::trunc(from));
    for (int i = 1; i <= 20; ++i) {
        // Multiplying before dividing keeps the steps even and makes the last one exact: from 100
        // with 30 spent, step 1 shows 99, step 10 shows 85 and step 20 shows 70.
        show(std::to_string(start - int64_t(coinValue) * i / 20));
        co_await wd::realSeconds(0.02);
    }
    // Ends on the stored balance, which may have changed during the countdown.
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance())
        show(std::to_string(int64_t(std::trunc(profile->Coin()))));
}

void UIButtonCoin::PlayFlyCoinEfx(int32_t coinValue, const wd::Vec3& worldPosition, std::function<void()> onDone) {
    // The credit is the player's the moment it is earned: coins still flying when the scene
    // changes are not lost. Whole coins, added as they are.
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
        // Raised before setCoin, whose event subtracts it; in the other order the label would jump
        // to the full balance before a coin lands.
        flyingCredit_ += coinValue;
        flyingCoins_ += 20;
        profile->setCoin(profile->Coin() + float(coinValue));
    }
    wd::Transform* icon = flyParent.get() ? &flyParent->transform() : &transform();
    for (int i = 0; i < 20; ++i) {
        wd::GameObject* object = flyCoinTemplate.valid() ? wd::instantiate(flyCoinTemplate, icon) : wd::GameObject::create("CoinFly", icon);
        object->transform().setLocalScale({1, 1, 1});
        auto* coin = object->getComponent<UICoinFly>();
        if (!coin) coin = object->addComponent<UICoinFly>();
        coin->coinValue = float(coinValue) / 20.0f;
        // Holds a Ref instead of a bare pointer, so a coin that lands after the counter is
        // destroyed does nothing.
        coin->onLanded = [self = wd::Ref<UIButtonCoin>(this)] {
            if (UIButtonCoin* counter = self.get()) counter->coinLanded();
        };
        // Coins leave 18 degrees apart, each shifted by up to 5 degrees: coin 5 starts between 85
        // and 95.
        const float angle = (float(i) * 18.0f + wd::Random::range(-5.0f, 5.0f)) * wd::kDegToRad;
        coin->Fly(worldPosition, {std::cos(angle), std::sin(angle)}, &icon->gameObject());
    }
    startRoutine(waitAndCall(std::move(onDone)));
}

void UIButtonCoin::coinLanded() {
    // Coins launched without a profile were not counted; returning here also avoids dividing by
    // zero.
    if (flyingCoins_ <= 0) return;
    // Each landing shows its share of what is still arriving; the last one shows the balance.
    flyingCredit_ -= flyingCredit_ / flyingCoins_;
    // Lowered after the division, which counts this coin too, so the last coin divides by 1 and
    // clears any remainder.
    --flyingCoins_;
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance())
        show(std::to_string(int64_t(std::trunc(profile->Coin())) - flyingCredit_));
}

wd::Routine UIButtonCoin::waitAndCall(std::function<void()> onDone) {
    // A fixed wait in real time, independent of when the coins land.
    co_await wd::realSeconds(2.0);
    if (onDone) onDone();
}
