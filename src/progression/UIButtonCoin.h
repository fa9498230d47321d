#pragma once
#include "common/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

#include <functional>
#include <string>

// The coin counter of the menu and gameplay screens: shows the balance, counts it down when coins
// are spent and credits earned coins through twenty flying coins.
class UIButtonCoin : public Singleton<UIButtonCoin> {
public:
    wd::Ref<wd::GameObject> button;           // shows or hides the whole counter
    std::function<void(const std::string&)> setLabel; // the balance label (bound by the scene)
    std::string labelText;                    // what the label shows now
    wd::Prefab flyCoinTemplate;               // builds a flying coin; a bare one when empty
    wd::Ref<wd::GameObject> flyParent;        // the counter's icon: coins land on its origin

    void ShowButton(bool show);
    bool CheckEnoughCoin(int32_t price) const;
    // Takes `coinValue` off at once and counts the label down (a negative value counts up).
    void PlayDecreaseCoinVfx(int32_t coinValue);
    // Counts the label down by `coinValue` from `from`, for a balance already stored.
    void showSpent(float from, int32_t coinValue);
    // Credits `coinValue` at once and shows it arriving through twenty coins flying from
    // `worldPosition`: the label counts up as they land. `onDone` runs 2 s later.
    void PlayFlyCoinEfx(int32_t coinValue, const wd::Vec3& worldPosition, std::function<void()> onDone = {});
    void showCoin(int32_t oldValue, int32_t newValue);

    void start() override;
    void onDestroy() override;

private:
    void show(const std::string& text);
    wd::Routine countDown(float from, int32_t coinValue);
    wd::Routine waitAndCall(std::function<void()> onDone);
    void coinLanded();
    // The credit still arriving: the label shows the balance less what has not landed yet.
    int64_t flyingCredit_ = 0;
    int32_t flyingCoins_ = 0;
    uint64_t coinListener_ = 0;
    bool listening_ = false;
};
