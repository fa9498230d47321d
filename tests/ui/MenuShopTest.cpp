/*
 * Opens the menu scene with a chosen balance, catalogue or set of preferences, then checks which
 * shop tiles, level cards and unlock tiles appear and what a tap on them does to the coins and the
 * owned items. Every test loads the menu first and finds the screens through ScreenStack. Results
 * are read back from the profile, the hub and the preferences as well as from the widgets, so a
 * tile that looks right but stored nothing still fails. Frames are stepped after a balance change
 * because the labels and the trial button follow it on the next frame, not at the call.
 */
#include "MenuFixture.h"

#include "core/GameFlowData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "shop/ShopItemMenu.h"
#include "ui/ScreenStack.h"
#include "ui/MenuShopUI.h"
#include "ui/UISelectLevel.h"
#include "ui/UIMenu.h"
#include "ui/LevelCard.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "services/HouseAds.h"
#include "services/VorelBridge.h"
#include "shop/GridRewardItem.h"
#include "shop/RewardVehicleUI.h"
#include "platform/ui/TweenColor.h"
#include "support/Wallet.h"

using wdtest::MenuFixture;

namespace {

class MenuShopTest : public MenuFixture {
protected:
    // The menu with the catalogue changed by `edit` first (the screens read it when built).
    void openMenuWith(const std::function<void(GameFlowData&)>& edit) {
        // The edit dereferences GameFlowData without a check, so a scene has to be loaded before
        // it runs.
        engine->scenes().loadScene(scenes::kFirstScene);
        edit(*GameFlowData::gInstance());
        engine->scenes().loadScene(scenes::kMenu);
        frames->step(2);
    }
    // These accessors ask the singletons at every call and dereference the answer unchecked, so
    // they work only once a scene is loaded.
    ScreenStack& ui() { return *ScreenStack::gInstance(); }
    MenuShopUI& shop() { return *ui().panelAs<MenuShopUI>(ShopScreen::kPanel); }
    PlayerPersistentData& profile() { return *PlayerPersistentData::gInstance(); }
};

} // namespace

TEST_F(MenuShopTest, EveryCategoryListsItsPricedItemsInCatalogueOrder) {
    // A price of 0 takes this vehicle out of the expected ids below, and FindTile must then return
    // null for it.
    openMenuWith([](GameFlowData& hub) { hub.vehiclePoolPrefab[2]->price = 0; });
    ui().open(std::make_unique<ShopScreen>());
    frames->advanceSeconds(0.5);
    const GameFlowData& hub = *GameFlowData::gInstance();
    const struct {
        SHOP_TYPE kind;
        const ItemPool* pool;
    } kinds[] = {{SHOP_TYPE::DOLL, &hub.dollPoolPrefab},
                 {SHOP_TYPE::VEHICLE, &hub.vehiclePoolPrefab},
                 {SHOP_TYPE::KIT, &hub.kitPoolPrefab},
                 {SHOP_TYPE::PROP, &hub.propPoolPrefab}};
    for (const auto& k : kinds) {
        shop().ShowCategory(k.kind);
        // Comparing whole id lists catches a missing tile, an extra one and a wrong order in one
        // check.
        std::vector<int32_t> expected, shown;
        for (const auto& item : *k.pool)
            if (item && item->price != 0) expected.push_back(item->id);
        for (const auto& tile : shop().Tiles(k.kind)) shown.push_back(tile->tile.id);
        EXPECT_EQ(shown, expected) << toString(k.kind);
        // The lock must be active exactly when the item is not owned, so both owned and locked
        // tiles are covered.
        for (const auto& tile : shop().Tiles(k.kind)) EXPECT_EQ(tile->lock->activeSelf(), !tile->owned()) << tile->identifier();
    }
    EXPECT_EQ(shop().FindTile(SHOP_TYPE::VEHICLE, 2), nullptr) << "a free item is not sold";
    // The loop ended on PROP, so the doll grid it showed first must have been hidden again.
    EXPECT_FALSE(shop().grids[size_t(SHOP_TYPE::DOLL)]->activeSelf()) << "one category at a time";
    ASSERT_TRUE(driver->click("MenuUI/Screens/UIShop/Panel/Back"));
    frames->advanceSeconds(0.5);
    EXPECT_EQ(ui().topName(), MainMenuScreen::kPanel);
}

TEST_F(MenuShopTest, TheShopOpensOnTheCategoryAskedForOrOnTheOneShownLast) {
    open(scenes::kMenu);
    ui().open(std::make_unique<ShopScreen>(SHOP_TYPE::KIT));
    frames->advanceSeconds(0.5);
    EXPECT_EQ(shop().shown, SHOP_TYPE::KIT);
    EXPECT_TRUE(shop().grids[size_t(SHOP_TYPE::KIT)]->activeSelf());
    ui().back();
    frames->advanceSeconds(0.5);
    ui().open(std::make_unique<ShopScreen>());
    // Checked with no frame in between: the category is already chosen when open returns.
    EXPECT_EQ(shop().shown, SHOP_TYPE::KIT) << "no category asked: the one shown last";
    ui().back();
    ui().open(std::make_unique<ShopScreen>(SHOP_TYPE::VEHICLE));
    EXPECT_TRUE(shop().grids[size_t(SHOP_TYPE::VEHICLE)]->activeSelf());
    EXPECT_FALSE(shop().grids[size_t(SHOP_TYPE::KIT)]->activeSelf());
}

TEST_F(MenuShopTest, TappingALockedTileBuysItWithTheWholePriceAndAnEqualBalanceIsEnough) {
    open(scenes::kMenu);
    ui().open(std::make_unique<ShopScreen>());
    frames->advanceSeconds(0.5);
    shop().ShowCategory(SHOP_TYPE::DOLL);
    ShopItemMenu* tile = nullptr;
    // The loop does not stop at a match, so it keeps the last doll that is both locked and priced.
    for (const auto& t : shop().Tiles(SHOP_TYPE::DOLL))
        if (!t->owned() && t->tile.price > 0) tile = t.get();
    ASSERT_NE(tile, nullptr);
    const int32_t price = tile->tile.price;

    // One coin short is the tightest refusal. With a price of 300, a balance of 299 must buy
    // nothing, while 300 buys and leaves 0.
    wdtest::setBalance(profile(), price - 1);
    frames->step(1);
    EXPECT_NE(tile->tile.priceLabel->text().find("[E24A4A]"), std::string::npos) << "the can't-buy look";
    ASSERT_TRUE(driver->click(tile->gameObject().name()));
    EXPECT_EQ(profile().Coin(), price - 1) << "not enough coins: nothing happens";
    EXPECT_FALSE(tile->owned());
    EXPECT_TRUE(tile->lock->activeSelf());

    wdtest::setBalance(profile(), price);
    frames->step(1);
    EXPECT_NE(tile->tile.priceLabel->text().find("[32BB8F]"), std::string::npos) << "an equal balance shows the can-buy look";
    ASSERT_TRUE(driver->click(tile->gameObject().name()));
    EXPECT_EQ(profile().Coin(), 0);
    EXPECT_TRUE(profile().hasShopItem(tile->identifier(), tile->tile.id));
    EXPECT_FALSE(tile->lock->activeSelf());

    // Plenty of coins, so the refusal can only come from the tile being owned already.
    wdtest::setBalance(profile(), 5000);
    EXPECT_FALSE(tile->Tap()) << "an owned tile does nothing";
    EXPECT_EQ(profile().Coin(), 5000);
}

TEST_F(MenuShopTest, ALevelWithANegativePriceIsNeverListed) {
    std::string hidden;
    openMenuWith([&](GameFlowData& hub) {
        // A copy: the catalogue's own templates are shared by every test of this process.
        hub.levelList[1] = std::make_shared<LevelTemplate>(*hub.levelList[1]);
        hub.levelList[1]->price = -1;
        hidden = hub.levelList[1]->levelName;
    });
    auto* list = ui().panelAs<UISelectLevel>(LevelListScreen::kPanel);
    ASSERT_FALSE(list->cards.empty());
    for (const auto& card : list->cards) EXPECT_NE(card->level->levelName, hidden);
    // Exactly one card fewer than the catalogue has levels: the negative price hides its own level
    // and no other.
    EXPECT_EQ(list->cards.size() + 1, GameFlowData::gInstance()->levelList.size());
}

TEST_F(MenuShopTest, ALockedLevelTheBalanceCannotBuyPlaysOnceAfterARewardedAd) {
    open(scenes::kMenu);
    ui().open(std::make_unique<LevelListScreen>());
    auto* list = ui().panelAs<UISelectLevel>(LevelListScreen::kPanel);
    // A copy of the first level with its own id and price is a level the profile does not own,
    // whatever the catalogue holds.
    auto locked = std::make_shared<LevelTemplate>(*GameFlowData::gInstance()->levelList.front());
    locked->levelID = 77;
    locked->price = 500;
    LevelCard* card = LevelCard::create(&list->cards.front()->transform(), locked);
    // The boundary again: 500 coins meet the price of 500, so no trial is offered, and at 499 the
    // button appears.
    wdtest::setBalance(profile(), 500);
    frames->step(1);
    EXPECT_FALSE(card->btnTrial->gameObject().activeSelf()) << "affordable: bought, not tried";
    wdtest::setBalance(profile(), 499);
    frames->step(1);
    ASSERT_TRUE(card->btnTrial->gameObject().activeSelf());

    card->WatchAdTrial();
    HouseAds* ads = VorelBridge::instance()->ads();
    ASSERT_TRUE(ads->isShowing());
    // Runs a little past the length of the ad, because the trial is granted only after it has been
    // watched.
    frames->advanceSeconds(ads->rewardedSeconds + 0.2);
    GameFlowData& hub = *GameFlowData::gInstance();
    // This compares pointers: the hub must hold this very template, not an equal one.
    EXPECT_EQ(hub.levelPrefab, locked);
    EXPECT_EQ(LevelCard::RewardedLevelPlayToday(), 1);
    frames->stepUntil([&] { return active() == scenes::kGameplay; }, 600);
    EXPECT_EQ(active(), scenes::kGameplay);
    EXPECT_FALSE(profile().hasShopItem("LEVEL77", 77)) << "a trial does not buy the level";
    EXPECT_EQ(profile().Coin(), 499);
}

TEST_F(MenuShopTest, TheTrialOfferStopsAfterFifteenAdsInADay) {
    // The count already stands at its limit for the stored day, so the new card must hide the
    // trial button although the level is locked.
    wd::Prefs::setInt("RewardedLevelPlayToday", LevelCard::kRewardedTrialsPerDay);
    wd::Prefs::setInt("RewardedLevelPlayDay", 20261223);
    open(scenes::kMenu);
    auto* list = ui().panelAs<UISelectLevel>(LevelListScreen::kPanel);
    auto locked = std::make_shared<LevelTemplate>(*GameFlowData::gInstance()->levelList.front());
    locked->levelID = 78;
    locked->price = 500;
    LevelCard* card = LevelCard::create(&list->cards.front()->transform(), locked);
    frames->step(1);
    EXPECT_FALSE(card->btnTrial->gameObject().activeSelf());
    wd::Prefs::setInt("RewardedLevelPlayDay", 20261222); // yesterday's count does not hold today
    // Only the stored day was changed, so the count is the same and the button comes back purely
    // because the day differs.
    card->CheckState();
    EXPECT_TRUE(card->btnTrial->gameObject().activeSelf());
}

TEST_F(MenuShopTest, ThePlayToUnlockTileFillsFromTheLastShownProgressAndGrantsWhenComplete) {
    open(scenes::kMenu);
    ui().open(std::make_unique<LevelListScreen>());
    frames->advanceSeconds(0.5);
    // Progress made since the tile was last shown: a run moved it from 10 % to 40.5 %.
    wd::Prefs::setFloat("UnlockPercentDOLL1", 40.5f);
    wd::Prefs::setFloat("LastUnlockPercentDOLL1", 10);
    auto* list = ui().panelAs<UISelectLevel>(LevelListScreen::kPanel);
    ASSERT_TRUE(list->cards.front()->rewardRow);
    RewardVehicleUI* tile = list->cards.front()->rewardRow->tiles.at(0).get();
    // Setting the same item again makes the tile read both percentages anew and start filling from
    // the last one shown.
    tile->SetItem(tile->item);
    EXPECT_TRUE(tile->animating());
    EXPECT_NEAR(tile->fillAmount(), 0.10f, 0.02f);
    frames->advanceSeconds(0.5);
    // Half a second in, the fill must be strictly between 0.10 and 0.40, which proves it moves
    // gradually instead of jumping.
    EXPECT_GT(tile->fillAmount(), 0.15f);
    EXPECT_LT(tile->fillAmount(), 0.35f);
    frames->advanceSeconds(0.7);
    EXPECT_FALSE(tile->animating());
    // The half percent is dropped: 40.5 ends as a fill of 0.40, a label of 40% and a stored last
    // value of 40.
    EXPECT_NEAR(tile->fillAmount(), 0.40f, 0.001f);
    EXPECT_EQ(tile->label->text(), "40%");
    EXPECT_FLOAT_EQ(wd::Prefs::getFloat("LastUnlockPercentDOLL1", 0), 40) << "shown once, not animated again";
    tile->ClickReward();
    EXPECT_FALSE(profile().hasShopItem("DOLL1", 1)) << "not complete: nothing";

    wd::Prefs::setFloat("UnlockPercentDOLL1", 100);
    // The tile learns of the new percentage only through SetItem; writing the preference alone
    // does not make it collectable here.
    tile->SetItem(tile->item);
    EXPECT_TRUE(tile->canReward());
    EXPECT_TRUE(tile->outlineTween->enabled()) << "waits to be collected";
    tile->ClickReward();
    EXPECT_TRUE(profile().hasShopItem("DOLL1", 1));
    EXPECT_TRUE(tile->isOwned());
    EXPECT_FALSE(tile->outlineTween->enabled());
    EXPECT_FALSE(tile->button->interactable());
}
