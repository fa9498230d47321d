/*
 * Lays out the shop screen and fills its tile grids on demand. build makes the frame, the category
 * buttons and one scroll view that the categories share. ShowCategory has buildCategory make a
 * missing grid from the matching item pool, then switches which grid is active and refreshes its
 * tiles. ShopScreen::show may set shown first, because SShow opens whatever category shown holds.
 * The number of a SHOP_TYPE indexes the names, buttons, grids and tiles alike, so those arrays
 * must keep the enum's order.
 */
#include "ui/MenuShopUI.h"

#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "shop/ShopItemMenu.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

namespace {

constexpr const char* kCategoryNames[MenuShopUI::kCategories] = {"Dolls", "Vehicles", "Kits", "Props"};
constexpr wd::Vec2 kPanelSize{860, 600};
constexpr wd::Vec2 kViewSize{820, 440};

// Null while there is no GameFlowData, or for a kind without a pool; buildCategory then adds no
// tiles.
const ItemPool* poolOf(SHOP_TYPE kind) {
    const GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return nullptr;
    switch (kind) {
    case SHOP_TYPE::DOLL: return &hub->dollPoolPrefab;
    case SHOP_TYPE::VEHICLE: return &hub->vehiclePoolPrefab;
    case SHOP_TYPE::KIT: return &hub->kitPoolPrefab;
    case SHOP_TYPE::PROP: return &hub->propPoolPrefab;
    default: return nullptr;
    }
}

} // namespace

MenuShopUI* MenuShopUI::build(wd::Transform* parent) {
    auto* ui = menu::newScreen<MenuShopUI>(parent, ShopScreen::kPanel);
    wd::GameObject* o = &ui->gameObject();
    // Below the coin counter, like the level list.
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, kPanelSize, "Shop", ScreenStack::GoBack);
    for (int i = 0; i < kCategories; ++i) {
        wd::Button* b =
            wd::UIBuilder::button(frame.panel, std::string("Category") + kCategoryNames[i], kCategoryNames[i], {150, 44}, false);
        // The centres fall at x = -240, -80, 80 and 240: a step of 160 with buttons 150 wide
        // leaves gaps of 10.
        b->transform().setLocalPosition({-240.0f + 160.0f * float(i), kPanelSize.y / 2 - 100, 0});
        wd::Ref<MenuShopUI> self(ui);
        const auto kind = SHOP_TYPE(i);
        b->clicked.add([self, kind] {
            if (self) self->ShowCategory(kind);
        });
        ui->categoryButtons[size_t(i)].reset(b);
    }
    wd::ScrollView* view = wd::UIBuilder::scrollView(frame.panel, "Items", kViewSize);
    view->transform().setLocalPosition({0, -60, 0});
    view->getComponent<wd::UISprite>()->color = wd::Theme::current().field;
    ui->scrollView.reset(view);
    ui->content_ = &view->content()->transform();
    o->setActive(true);
    return ui;
}

void MenuShopUI::buildCategory(SHOP_TYPE kind) {
    const size_t k = size_t(kind);
    wd::GameObject* holder = wd::GameObject::create(std::string("Tiles") + kCategoryNames[k], content_);
    auto* grid = holder->addComponent<wd::Grid>();
    grid->cellWidth = ShopTile::kWidth + 14;
    grid->cellHeight = ShopTile::kHeight + 14;
    grid->maxPerLine = kPerLine;
    // Puts the first cell's outer edges 8 units inside the top left corner of the view.
    grid->transform().setLocalPosition(
        {-kViewSize.x / 2 + grid->cellWidth / 2 + 8, kViewSize.y / 2 - grid->cellHeight / 2 - 8, 0});
    // Empty slots and items with price 0 get no tile, so a tile's position in the list is not its
    // item id; FindTile compares ids for that reason.
    if (const ItemPool* pool = poolOf(kind))
        for (const auto& item : *pool)
            if (item && item->price != 0) tiles[k].emplace_back(ShopItemMenu::create(&holder->transform(), kind, *item));
    grid->reposition();
    // Filling this slot marks the category as built, which is what ShowCategory tests.
    grids[k].reset(holder);
}

void MenuShopUI::ShowCategory(SHOP_TYPE kind) {
    // Checked before shown changes, so a kind outside the four leaves the screen as it was.
    if (int(kind) < 0 || int(kind) >= kCategories) return;
    shown = kind;
    if (!grids[size_t(kind)]) buildCategory(kind);
    const wd::Theme& th = wd::Theme::current();
    for (size_t i = 0; i < size_t(kCategories); ++i) {
        if (auto* g = grids[i].get()) g->setActive(i == size_t(kind));
        if (auto* b = categoryButtons[i].get()) {
            const bool selected = i == size_t(kind);
            if (auto* bg = b->getComponent<wd::UISprite>()) bg->color = selected ? th.primary : th.secondary;
            if (auto* text = b->getComponentInChildren<wd::Label>(true))
                text->color = selected ? th.primaryText : th.secondaryText;
        }
    }
    // Tiles outlive a visit to their category, so their state is brought up to date on each
    // showing.
    for (auto& tile : tiles[size_t(kind)])
        if (tile) tile->Refresh();
    // The scroll view is shared, so without this a category would open at the offset the last one
    // was left at.
    if (auto* view = scrollView.get()) view->resetPosition();
    if (!tiles[size_t(kind)].empty() && tiles[size_t(kind)].front())
        wd::KeyboardNavigation::focus(tiles[size_t(kind)].front()->tile.button);
}

// Searches the tiles built so far: an item of a category not yet shown gives null, as does an
// unknown id.
ShopItemMenu* MenuShopUI::FindTile(SHOP_TYPE kind, int32_t id) const {
    if (int(kind) < 0 || int(kind) >= kCategories) return nullptr;
    for (const auto& tile : tiles[size_t(kind)])
        if (tile && tile->tile.id == id) return tile.get();
    return nullptr;
}

void MenuShopUI::SShow() {
    GameUI::SShow();
    ShowCategory(shown);
}

void ShopScreen::show(GameUI& panel) {
    auto& shop = static_cast<MenuShopUI&>(panel);
    // Must come before SShow, which reads shown.
    if (category) shop.shown = *category;
    shop.SShow();
}
