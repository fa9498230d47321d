#pragma once
#include "core/GameTypes.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"

#include <array>
#include <functional>
#include <vector>

namespace wd {
class Button;
class GameObject;
class ScrollView;
class Transform;
} // namespace wd

class ShopItemMenu;

// The menu's shop: four categories (dolls, vehicles, kits, props), each a grid of tiles for the
// catalogue items with a price (free items are not sold). A category's tiles are built the first
// time it is chosen and kept, so coming back costs no rebuilding; pictures come from ItemPictures.
class MenuShopUI : public GameUI {
public:
    static constexpr int kCategories = 4;
    static constexpr int kPerLine = 4;

    wd::Ref<wd::ScrollView> scrollView;
    std::array<wd::Ref<wd::Button>, kCategories> categoryButtons;
    std::array<wd::Ref<wd::GameObject>, kCategories> grids; // built on first use
    std::array<std::vector<wd::Ref<ShopItemMenu>>, kCategories> tiles;
    SHOP_TYPE shown = SHOP_TYPE::DOLL;

    // The screen under `parent` (hidden); `onBack` returns to the main menu.
    static MenuShopUI* build(wd::Transform* parent, std::function<void()> onBack);

    // Shows the tiles of `kind` (DOLL to PROP) and marks its button.
    void ShowCategory(SHOP_TYPE kind);
    const std::vector<wd::Ref<ShopItemMenu>>& Tiles(SHOP_TYPE kind) const { return tiles[size_t(kind)]; }
    ShopItemMenu* FindTile(SHOP_TYPE kind, int32_t id) const;

    void SShow() override;

private:
    wd::Transform* content_ = nullptr;
    void buildCategory(SHOP_TYPE kind);
};
