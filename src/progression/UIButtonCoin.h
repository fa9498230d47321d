#pragma once
#include "common/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

#include <cstdint>
#include <functional>
#include <string>

// The coin counter of the menu and gameplay screens. It never changes the balance: it listens to
// the profile's OnCoinChange and counts its label to the new balance, and shows a credit arriving
// as twenty flying coins when asked to.
class UIButtonCoin : public Singleton<UIButtonCoin> {
public:
    wd::Ref<wd::GameObject> button;                   // shows or hides the whole counter
    std::function<void(const std::string&)> setLabel; // the balance label (bound by the scene)
    std::string labelText;                            // what the label shows now
    wd::Prefab flyCoinTemplate;                       // builds a flying coin; a bare one when empty
    wd::Ref<wd::GameObject> flyParent;                // the counter's icon: coins land on its origin

    void ShowButton(bool show);
    bool CheckEnoughCoin(int64_t price) const;
    // Shows `coinValue` coins, already credited, arriving through twenty coins flying from
    // `worldPosition`: the label counts up as they land. `onDone` runs 2 s later.
    void PlayFlyCoinEfx(int64_t coinValue, const wd::Vec3& worldPosition, std::function<void()> onDone = {});
    // The balance changed from `oldValue` to `newValue`: the label counts there in twenty steps.
    void showCoin(int64_t oldValue, int64_t newValue);

    void start() override;
    void onDestroy() override;

private:
    void show(int64_t value);
    wd::Routine countTo(int64_t target);
    wd::Routine waitAndCall(std::function<void()> onDone);
    void coinLanded();
    int64_t balance() const;
    int64_t shown_ = 0;
    wd::RoutineHandle counting_ = 0;
    // The credit still arriving: the label shows the balance less what has not landed yet.
    int64_t flyingCredit_ = 0;
    int32_t flyingCoins_ = 0;
    uint64_t coinListener_ = 0;
    bool listening_ = false;
};
