/*
 * Keeps a coin label in step with the profile's balance. A change reaches showCoin through the
 * listener; it starts a short count or, while coins are flying, shows the new balance less the
 * credit still in the air. PlayFlyCoinEfx adds to that credit and coinLanded takes it down again,
 * coin by coin. Label changes pass through show, so shown_ is where the next count starts.
 */
#include "progression/UIButtonCoin.h"

#include "progression/PlayerPersistentData.h"
#include "progression/UICoinFly.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"

#include <cmath>

void UIButtonCoin::start() {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
        coinListener_ = profile->OnCoinChange.add([this](int64_t o, int64_t n) { showCoin(o, n); });
        listening_ = true;
    }
    show(balance());
}

void UIButtonCoin::onDestroy() {
    // The listener captured this, so it must not outlive the counter. The profile is looked up
    // again because it may be gone by now.
    if (listening_)
        if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) profile->OnCoinChange.remove(coinListener_);
    Singleton<UIButtonCoin>::onDestroy();
}

int64_t UIButtonCoin::balance() const {
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    return profile ? profile->Coin() : 0;
}

void UIButtonCoin::show(int64_t value) {
    shown_ = value;
    labelText = std::to_string(value);
    if (setLabel) setLabel(labelText);
}

void UIButtonCoin::ShowButton(bool visible) {
    if (auto* b = button.get()) b->setActive(visible);
}

bool UIButtonCoin::CheckEnoughCoin(int64_t price) const { return price <= balance(); }

void UIButtonCoin::showCoin(int64_t, int64_t newValue) {
    // A count still running would write its own values between those of the new one.
    if (counting_) stopRoutine(counting_);
    counting_ = 0;
    // Coins in flight move the label as they land.
    if (flyingCoins_ > 0) show(newValue - flyingCredit_);
    else counting_ = startRoutine(countTo(newValue));
}

wd::Routine UIButtonCoin::countTo(int64_t target) {
    const int64_t from = shown_;
    // In long double: the steps of a change near the 64-bit limits must not overflow.
    const long double step = ((long double)target - (long double)from) / 20;
    for (int i = 1; i <= 20; ++i) {
        // From 100 to 200 the step is 5, so the label shows 105, 110 and so on, reaching 200 in
        // about 0.4 s.
        show(int64_t((long double)from + step * i));
        co_await wd::realSeconds(0.02);
    }
    // Ends on the balance itself, which removes any rounding from the steps.
    show(balance());
    counting_ = 0;
}

void UIButtonCoin::PlayFlyCoinEfx(int64_t coinValue, const wd::Vec3& worldPosition, std::function<void()> onDone) {
    // The credit is the player's already: coins still flying when the scene changes lose nothing.
    if (counting_) stopRoutine(counting_);
    counting_ = 0;
    flyingCredit_ += coinValue;
    flyingCoins_ += 20;
    // The balance already holds the credit, so the label first steps back: 1100 with 100 in flight
    // shows 1000.
    show(balance() - flyingCredit_);
    wd::Transform* icon = flyParent.get() ? &flyParent->transform() : &transform();
    for (int i = 0; i < 20; ++i) {
        wd::GameObject* object =
            flyCoinTemplate.valid() ? wd::instantiate(flyCoinTemplate, icon) : wd::GameObject::create("CoinFly", icon);
        object->transform().setLocalScale({1, 1, 1});
        auto* coin = object->getComponent<UICoinFly>();
        if (!coin) coin = object->addComponent<UICoinFly>();
        coin->coinValue = float(coinValue) / 20.0f;
        // Held by reference rather than by raw pointer, since a coin may land after the counter is
        // gone.
        coin->onLanded = [self = wd::Ref<UIButtonCoin>(this)] {
            if (UIButtonCoin* counter = self.get()) counter->coinLanded();
        };
        // Twenty coins 18 degrees apart fill the circle; a shift of up to 5 degrees either way
        // cannot make neighbours swap places.
        const float angle = (float(i) * 18.0f + wd::Random::range(-5.0f, 5.0f)) * wd::kDegToRad;
        coin->Fly(worldPosition, {std::cos(angle), std::sin(angle)}, &icon->gameObject());
    }
    startRoutine(waitAndCall(std::move(onDone)));
}

void UIButtonCoin::coinLanded() {
    if (flyingCoins_ <= 0) return;
    // Each landing shows its share of what is still arriving; the last one shows the balance.
    flyingCredit_ -= flyingCredit_ / flyingCoins_;
    // Lowered only after the division, so the last coin divides by 1 and clears what integer
    // division left over. Of 50 coins spread over 20, the first landing takes 2.
    --flyingCoins_;
    show(balance() - flyingCredit_);
}

wd::Routine UIButtonCoin::waitAndCall(std::function<void()> onDone) {
    co_await wd::realSeconds(2.0);
    if (onDone) onDone();
}
