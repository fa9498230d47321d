/*
 * Shows one play-to-unlock item as a tile with its picture, a progress bar and a ring, and hands
 * the item over at a click once its progress is complete. create() builds the widgets, and
 * SetItem() then binds the item, starts the bar's animation and registers for unlock events.
 * update() moves the bar, while refresh() sets the ring and the button from the state kept by
 * UnlockShopItemManager.
 */
#include "shop/RewardVehicleUI.h"

#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "shop/ItemPictures.h"
#include "shop/UnlockShopItemManager.h"

#include <algorithm>

namespace {

constexpr float kBarHeight = 6;

// A ring only: the tint fades it, the ring's own colour says complete (orange) or owned (black).
wd::ShapeStyle ring(wd::Color color) {
    wd::ShapeStyle style = wd::ShapeStyle::roundedRect(6).withOutline(3, color);
    style.filled = false;
    return style;
}

const ItemTemplate* templateOf(const UnlockableByPlayShopItem& item) {
    const GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return nullptr;
    const ItemPool& pool = item.type == UnlockableByPlayShopItemType::DOLL ? hub->dollPoolPrefab : hub->vehiclePoolPrefab;
    if (item.id < 0 || size_t(item.id) >= pool.size()) return nullptr;
    return pool[size_t(item.id)].get();
}

} // namespace

RewardVehicleUI* RewardVehicleUI::create(wd::Transform* parent, wd::Vec2 maxSize) {
    const wd::Theme& th = wd::Theme::current();
    // The additional height takes the bar and the label under the picture. For a maxSize 60 high
    // the tile is 60 + 6 + 26 = 92; the picture, centred at 9, ends at -21, and the bar's centre
    // is 9 - 30 - 3 - 3 = -27, which leaves a gap of 3.
    const wd::Vec2 size(maxSize.x + 8, maxSize.y + kBarHeight + 26);
    wd::Button* b = wd::UIBuilder::button(parent, "RewardVehicleUI", "", size, false);
    wd::GameObject& o = b->gameObject();
    auto* tile = o.addComponent<RewardVehicleUI>();
    tile->maxSize = maxSize;
    tile->button.reset(b);
    const int d = wd::UIBuilder::depthAbove(&o.transform());
    wd::Transform* t = &o.transform();
    tile->outline.reset(
        wd::UIBuilder::shape(t, "Outline", ring(th.primary), size + wd::Vec2(6, 6), {0, 0}, wd::Color(1, 1, 1, 0), d));
    tile->border.reset(wd::UIBuilder::shape(t, "Border", wd::ShapeStyle::roundedRect(4), maxSize, {0, 9}, th.field, d + 1));
    const float barY = 9 - maxSize.y / 2 - kBarHeight / 2 - 3;
    wd::UIBuilder::shape(t, "Track", wd::ShapeStyle::capsule(), {maxSize.x, kBarHeight}, {0, barY}, th.track, d + 1);
    wd::UISprite* fill = wd::UIBuilder::shape(t, "Fill", wd::ShapeStyle::capsule(), {maxSize.x, kBarHeight},
                                              {-maxSize.x / 2, barY}, th.success, d + 2);
    // With the pivot at its left edge the bar stays put there and grows to the right.
    fill->pivot = {0, 0.5f};
    tile->fill.reset(fill);
    wd::Label* label = wd::UIBuilder::label(t, "Percent", "0%", th.smallSize, th.text);
    label->transform().setLocalPosition({0, barY - 12, 0});
    label->depth = d + 2;
    tile->label.reset(label);
    auto* pulse = tile->outline->gameObject().addComponent<wd::TweenColor>();
    pulse->from = th.primary.withAlpha(0.2f);
    pulse->to = th.primary;
    pulse->duration = 0.6f;
    pulse->style = wd::Tween::Style::PingPong;
    // Off until refresh() finds the item complete and not yet owned.
    pulse->setEnabled(false);
    tile->outlineTween.reset(pulse);
    wd::Ref<RewardVehicleUI> self(tile);
    b->clicked.add([self] {
        if (self) self->ClickReward();
    });
    return tile;
}

void RewardVehicleUI::SetItem(const UnlockableByPlayShopItem& unlock) {
    item = unlock;
    const float current = UnlockShopItemManager::GetUnlockPercentOf(item);
    const float last = UnlockShopItemManager::GetLastUnlockPercent(item);
    // The last shown progress has to be read before this call overwrites it; otherwise there would
    // be nothing to animate.
    UnlockShopItemManager::SetLastUnlockPercent(item);
    // The picture is made once per tile. If the template or its image is not available, a later
    // SetItem() tries again.
    if (auto* b = border.get(); b && !b->gameObject().transform().find("Picture")) {
        const SHOP_TYPE kind = item.type == UnlockableByPlayShopItemType::DOLL ? SHOP_TYPE::DOLL : SHOP_TYPE::VEHICLE;
        if (const ItemTemplate* t = templateOf(item))
            if (auto image = ItemPictures::get(kind, *t)) {
                // Scaled down to fit the tile, keeping the picture's shape.
                const float scale = std::min(maxSize.x / float(image->width()), maxSize.y / float(image->height()));
                wd::UISprite* picture =
                    wd::UIBuilder::panel(&b->transform(), "Picture", {image->width() * scale, image->height() * scale});
                picture->setImage(image, false);
                picture->setSize({image->width() * scale, image->height() * scale});
                picture->color = wd::Color::white();
                picture->depth = b->depth + 1;
            }
    }
    // From 20 to 45 percent the bar starts at 20 and passes 32.5 halfway, shown as 32%. Progress
    // that is equal or lower is shown at once.
    if (last < current) {
        from_ = last;
        to_ = current;
        elapsed_ = 0;
        animating_ = true;
        showFill(last);
    } else {
        animating_ = false;
        showFill(current);
    }
    refresh();
    if (!listening_)
        if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
            // The listener reads the item field when it fires, so one registration also serves an
            // item set later. With no profile yet, the next SetItem() tries again.
            unlockListener_ = profile->OnUnlockItem.add([this](const std::string& id) {
                if (id == item.toString()) refresh();
            });
            listening_ = true;
        }
}

void RewardVehicleUI::showFill(float percent) {
    // The bar is held between 0 and 1 while the text is not: 120 percent fills the bar and reads
    // 120%.
    shownFill_ = std::clamp(percent / 100.0f, 0.0f, 1.0f);
    if (auto* f = fill.get()) {
        f->setSize({std::max(maxSize.x * shownFill_, 0.0f), kBarHeight});
        f->gameObject().setActive(shownFill_ > 0);
    }
    if (auto* l = label.get()) l->setText(std::to_string(int(percent)) + "%");
}

void RewardVehicleUI::update() {
    if (!animating_) return;
    // A long frame (a scene load, a hitch) does not skip the animation.
    elapsed_ += std::min(wd::Time::unscaledDeltaTime(), 1.0f / 15.0f);
    // Capped at 1, so the last step lands on to_ and does not run past it.
    const float k = std::min(elapsed_ / TIME_ANIMATE, 1.0f);
    showFill(from_ + (to_ - from_) * k);
    if (k >= 1) animating_ = false;
}

bool RewardVehicleUI::canReward() const { return UnlockShopItemManager::CanUnlock(item); }
bool RewardVehicleUI::isOwned() const { return UnlockShopItemManager::IsOwned(item); }

void RewardVehicleUI::refresh() {
    if (!canReward()) return; // still on its way: the tile stays as it is
    const bool owned = isOwned();
    if (auto* tween = outlineTween.get()) tween->setEnabled(!owned);
    if (auto* o = outline.get()) {
        o->setShape(ring(owned ? wd::Color(0, 0, 0, 1) : wd::Theme::current().primary));
        // create() gives the outline a fully transparent tint, so the ring stays unseen until the
        // white tint here lets its own colour through.
        o->color = wd::Color::white();
    }
    if (auto* b = button.get()) b->setInteractable(!owned);
}

void RewardVehicleUI::ClickReward() {
    // refresh() leaves the button alone while the item is incomplete, so early clicks arrive and
    // are dropped here. The ownership test keeps a second click from granting again.
    if (!canReward() || isOwned()) return;
    UnlockShopItemManager::Grant(item);
    refresh();
}

void RewardVehicleUI::onDestroy() {
    // unlockListener_ means something only once listening_ is set. Removal matters because the
    // listener captures this.
    if (!listening_) return;
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) profile->OnUnlockItem.remove(unlockListener_);
}
