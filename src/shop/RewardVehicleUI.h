#pragma once
#include "core/UnlockableByPlayShopItem.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace wd {
class Button;
class Label;
class Transform;
class TweenColor;
class UISprite;
} // namespace wd

// The play-to-unlock tile of a level: the item's picture in a border, a fill showing the progress
// (animated from the value last shown to the current one), the percentage, and an outline that
// pulses once the item is complete and waits to be collected; tapping it then grants the item.
class RewardVehicleUI : public wd::Component {
public:
    static constexpr float TIME_ANIMATE = 1; // seconds of the fill animation

    UnlockableByPlayShopItem item;
    wd::Vec2 maxSize{72, 44}; // the picture fits in it
    wd::Ref<wd::Button> button;
    wd::Ref<wd::UISprite> border, fill, outline;
    wd::Ref<wd::Label> label;
    wd::Ref<wd::TweenColor> outlineTween;

    // A tile under `parent` (SetItem fills it).
    static RewardVehicleUI* create(wd::Transform* parent, wd::Vec2 maxSize);

    void SetItem(const UnlockableByPlayShopItem& unlock);
    // Grants the item when it is complete and not owned yet.
    void ClickReward();
    bool canReward() const;
    bool isOwned() const;
    // The fill shown now, 0 to 1.
    float fillAmount() const { return shownFill_; }
    bool animating() const { return animating_; }

    void update() override;
    void onDestroy() override;

private:
    void refresh();
    void showFill(float percent);
    float from_ = 0, to_ = 0, elapsed_ = 0, shownFill_ = 0;
    bool animating_ = false;
    uint64_t unlockListener_ = 0;
    bool listening_ = false;
};
