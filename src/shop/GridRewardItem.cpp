/*
 * Lays out one reward tile per unlockable item in a horizontal row and can refresh them in place.
 */
#include "shop/GridRewardItem.h"

#include "platform/core/GameObject.h"
#include "shop/RewardVehicleUI.h"

GridRewardItem* GridRewardItem::create(wd::Transform* parent, const std::vector<UnlockableByPlayShopItem>& items) {
    wd::GameObject* row = wd::GameObject::create("GridRewardItem", parent);
    auto* grid = row->addComponent<GridRewardItem>();
    float x = 0;
    for (const UnlockableByPlayShopItem& item : items) {
        RewardVehicleUI* tile = RewardVehicleUI::create(&row->transform(), {72, 44});
        tile->transform().setLocalPosition({x, 0, 0});
        tile->SetItem(item);
        grid->tiles.emplace_back(tile);
        // Tiles 72 wide at steps of 84 leave a gap of 12, and the third tile sits at x = 168.
        x += kSpacing;
    }
    return grid;
}

void GridRewardItem::Refresh() {
    // Setting a tile's own item again makes it re-read its progress.
    for (auto& tile : tiles)
        if (tile) tile->SetItem(tile->item);
}
