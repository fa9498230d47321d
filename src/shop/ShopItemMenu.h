#pragma once
#include "core/GameTypes.h"
#include "core/InstantiateObject.h"
#include "platform/core/Component.h"
#include "shop/ShopTile.h"

namespace wd {
class GameObject;
class Transform;
} // namespace wd

// One tile of the menu shop: the item's picture, name and price, and a padlock while it is not
// owned. Tapping a locked tile buys it when the balance covers the price (equal is enough);
// tapping an owned one does nothing. The price look follows every balance change.
class ShopItemMenu : public wd::Component {
public:
    ShopTile tile;
    wd::Ref<wd::GameObject> lock;

    // A tile for `item` under `parent`.
    static ShopItemMenu* create(wd::Transform* parent, SHOP_TYPE kind, const ItemTemplate& item);

    std::string identifier() const { return itemIdentifier(tile.kind, tile.id); }
    bool owned() const { return isItemOwned(tile.kind, tile.id); }
    // Buys the item when it is locked and affordable; true when it was bought.
    bool Tap();
    void Refresh() const;

    void start() override;
    void onDestroy() override;

private:
    uint64_t coinListener_ = 0, unlockListener_ = 0;
    bool listening_ = false;
};
