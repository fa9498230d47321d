#pragma once
#include "core/GameTypes.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <array>
#include <functional>
#include <optional>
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

    // The screen under `parent` (hidden); its back button goes back on the menu's stack.
    static MenuShopUI* build(wd::Transform* parent);

    // Shows the tiles of `kind` (DOLL to PROP) and marks its button.
    void ShowCategory(SHOP_TYPE kind);
    const std::vector<wd::Ref<ShopItemMenu>>& Tiles(SHOP_TYPE kind) const { return tiles[size_t(kind)]; }
    ShopItemMenu* FindTile(SHOP_TYPE kind, int32_t id) const;

    void SShow() override;

private:
    wd::Transform* content_ = nullptr;
    void buildCategory(SHOP_TYPE kind);
};

// The shop on the menu's stack, opened on a category or on the one shown last.
class ShopScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIShop";
    std::optional<SHOP_TYPE> category;

    explicit ShopScreen(std::optional<SHOP_TYPE> category = std::nullopt) : Screen(kPanel), category(category) {}
    void show(GameUI& panel) override;
};
