/*
 * Makes a shop tile buyable: a tap checks that the item is still for sale, has the profile buy it,
 * then redraws. Refresh works out the look from the profile on every call, so creation, a purchase
 * and the profile's two events can share it. The event callbacks hold a plain this, so start's
 * subscriptions must be dropped in onDestroy before the component goes.
 */
#include "shop/ShopItemMenu.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"
#include "progression/PlayerPersistentData.h"

namespace {

wd::UISprite* lockPart(wd::Transform* parent, const char* name, const wd::ShapeStyle& shape, wd::Vec2 size, wd::Vec2 at,
                       int depth) {
    return wd::UIBuilder::shape(parent, name, shape, size, at, wd::Theme::current().mutedText, depth);
}

} // namespace

ShopItemMenu* ShopItemMenu::create(wd::Transform* parent, SHOP_TYPE kind, const ItemTemplate& item) {
    ShopTile tile = ShopTile::build(parent, kind, &item, false);
    wd::GameObject& o = tile.button->gameObject();
    auto* self = o.addComponent<ShopItemMenu>();
    self->tile = tile;
    // The padlock sits on the picture's top-left corner, above it.
    wd::GameObject* lock = wd::GameObject::create("Lock", &o.transform());
    lock->transform().setLocalPosition({-62, 58, 0});
    // Taken after the tile is built. The body goes one depth higher because it overlaps the
    // shackle: the shackle spans y 2 to 22 and the body -8 to 12.
    const int depth = wd::UIBuilder::depthAbove(&o.transform());
    wd::ShapeStyle shackle = wd::ShapeStyle::roundedRect(6).withOutline(4, wd::Color::white());
    shackle.filled = false;
    lockPart(&lock->transform(), "Shackle", shackle, {18, 20}, {0, 12}, depth);
    lockPart(&lock->transform(), "Body", wd::ShapeStyle::roundedRect(4), {26, 20}, {0, 2}, depth + 1);
    self->lock.reset(lock);
    wd::Ref<ShopItemMenu> ref(self);
    // The button outlives no promise about this component, so the handler keeps a Ref and tests it
    // on every tap.
    tile.button->clicked.add([ref] {
        if (ref) ref->Tap();
    });
    self->Refresh();
    return self;
}

bool ShopItemMenu::Tap() {
    // Ownership is tested before paying, so a second tap cannot charge twice.
    if (owned() || tile.eventOnly) return false;
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!profile || !profile->buyItem(tile.price, identifier())) return false; // not enough coins: nothing
    // Redrawn directly because the listeners exist only after start has found a profile.
    Refresh();
    return true;
}

void ShopItemMenu::Refresh() const {
    const bool isOwned = owned();
    tile.refresh(isOwned, false, 0);
    if (auto* l = lock.get()) l->setActive(!isOwned);
}

void ShopItemMenu::start() {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
        coinListener_ = profile->OnCoinChange.add([this](int64_t, int64_t) { Refresh(); });
        unlockListener_ = profile->OnUnlockItem.add([this](const std::string&) { Refresh(); });
        // Stays false without a profile, so onDestroy does not remove listener ids that were never
        // handed out.
        listening_ = true;
    }
    Refresh();
}

void ShopItemMenu::onDestroy() {
    if (!listening_) return;
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
        profile->OnCoinChange.remove(coinListener_);
        profile->OnUnlockItem.remove(unlockListener_);
    }
}
