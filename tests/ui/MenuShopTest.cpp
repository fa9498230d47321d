#include "MenuFixture.h"

#include "core/GameFlowData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "shop/ShopItemMenu.h"
#include "ui/ControllerUIMenu.h"
#include "ui/MenuShopUI.h"
#include "ui/UISelectLevel.h"
#include "ui/LevelCard.h"

using wdtest::MenuFixture;

namespace {

class MenuShopTest : public MenuFixture {
protected:
    // The menu with the catalogue changed by `edit` first (the screens read it when built).
    void openMenuWith(const std::function<void(GameFlowData&)>& edit) {
        engine->scenes().loadScene(scenes::kFirstScene);
        edit(*GameFlowData::gInstance());
        engine->scenes().loadScene(scenes::kMenu);
        frames->step(2);
    }
    ControllerUIMenu& ui() { return *ControllerUIMenu::gInstance(); }
    MenuShopUI& shop() { return *dynamic_cast<MenuShopUI*>(ui().uiShop.get()); }
    PlayerPersistentData& profile() { return *PlayerPersistentData::gInstance(); }
};

} // namespace

TEST_F(MenuShopTest, EveryCategoryListsItsPricedItemsInCatalogueOrder) {
    openMenuWith([](GameFlowData& hub) { hub.vehiclePoolPrefab[2]->price = 0; });
    ui().SwitchState(MenuUIState::Shop);
    frames->advanceSeconds(0.5);
    const GameFlowData& hub = *GameFlowData::gInstance();
    const struct {
        SHOP_TYPE kind;
        const ItemPool* pool;
    } kinds[] = {{SHOP_TYPE::DOLL, &hub.dollPoolPrefab}, {SHOP_TYPE::VEHICLE, &hub.vehiclePoolPrefab},
                 {SHOP_TYPE::KIT, &hub.kitPoolPrefab}, {SHOP_TYPE::PROP, &hub.propPoolPrefab}};
    for (const auto& k : kinds) {
        shop().ShowCategory(k.kind);
        std::vector<int32_t> expected, shown;
        for (const auto& item : *k.pool)
            if (item && item->price != 0) expected.push_back(item->id);
        for (const auto& tile : shop().Tiles(k.kind)) shown.push_back(tile->tile.id);
        EXPECT_EQ(shown, expected) << toString(k.kind);
        for (const auto& tile : shop().Tiles(k.kind))
            EXPECT_EQ(tile->lock->activeSelf(), !tile->owned()) << tile->identifier();
    }
    EXPECT_EQ(shop().FindTile(SHOP_TYPE::VEHICLE, 2), nullptr) << "a free item is not sold";
    EXPECT_FALSE(shop().grids[size_t(SHOP_TYPE::DOLL)]->activeSelf()) << "one category at a time";
    ASSERT_TRUE(driver->click("MenuUI/ControllerUIMenu/UIShop/Panel/Back"));
    frames->advanceSeconds(0.5);
    EXPECT_EQ(ui().GetCurrentState(), MenuUIState::Menu);
}

TEST_F(MenuShopTest, TappingALockedTileBuysItWithTheWholePriceAndAnEqualBalanceIsEnough) {
    open(scenes::kMenu);
    ui().SwitchState(MenuUIState::Shop);
    frames->advanceSeconds(0.5);
    shop().ShowCategory(SHOP_TYPE::DOLL);
    ShopItemMenu* tile = nullptr;
    for (const auto& t : shop().Tiles(SHOP_TYPE::DOLL))
        if (!t->owned() && t->tile.price > 0) tile = t.get();
    ASSERT_NE(tile, nullptr);
    const int32_t price = tile->tile.price;

    profile().setCoin(float(price - 1));
    frames->step(1);
    EXPECT_NE(tile->tile.priceLabel->text().find("[E24A4A]"), std::string::npos) << "the can't-buy look";
    ASSERT_TRUE(driver->click(tile->gameObject().name()));
    EXPECT_FLOAT_EQ(profile().Coin(), float(price - 1)) << "not enough coins: nothing happens";
    EXPECT_FALSE(tile->owned());
    EXPECT_TRUE(tile->lock->activeSelf());

    profile().setCoin(float(price));
    frames->step(1);
    EXPECT_NE(tile->tile.priceLabel->text().find("[32BB8F]"), std::string::npos) << "an equal balance shows the can-buy look";
    ASSERT_TRUE(driver->click(tile->gameObject().name()));
    EXPECT_FLOAT_EQ(profile().Coin(), 0);
    EXPECT_TRUE(profile().hasShopItem(tile->identifier(), tile->tile.id));
    EXPECT_FALSE(tile->lock->activeSelf());

    profile().setCoin(5000);
    EXPECT_FALSE(tile->Tap()) << "an owned tile does nothing";
    EXPECT_FLOAT_EQ(profile().Coin(), 5000);
}

TEST_F(MenuShopTest, ALevelWithANegativePriceIsNeverListed) {
    std::string hidden;
    openMenuWith([&](GameFlowData& hub) {
        hub.levelList[1]->price = -1;
        hidden = hub.levelList[1]->levelName;
    });
    auto* list = dynamic_cast<UISelectLevel*>(ui().uiSelectLevel.get());
    ASSERT_FALSE(list->cards.empty());
    for (const auto& card : list->cards) EXPECT_NE(card->level->levelName, hidden);
    EXPECT_EQ(list->cards.size() + 1, GameFlowData::gInstance()->levelList.size());
}
