/*
 * Plays the shop against the real gameplay scene: progress towards items unlocked by play, trials
 * paid for with an ad, purchases, and the pictures and price lines of tiles. The fixture builds
 * store, engine, systems and scene in that order, and tests then change the doll's template, the
 * level's item list or the balance before they act. Runs and ads both add to a percentage stored
 * per item, while coins and owned items are kept in the same preference store. Several checks
 * therefore read the store rather than the screen, some after the scene is gone or through a
 * second store opened on the same file.
 */
#include "common/Hook.h"
#include "core/Doll.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/Level.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Widget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISystem.h"
#include "progression/PlayerPersistentData.h"
#include "services/HouseAds.h"
#include "services/VorelBridge.h"
#include "shop/IngameShop.h"
#include "shop/IngameShopUIVehicleDoll.h"
#include "shop/ItemPictures.h"
#include "shop/ShopTile.h"
#include "shop/UnlockShopItemManager.h"
#include "shop/UnlockShopItemUI.h"
#include "support/TempDir.h"
#include "support/Wallet.h"
#include "hud/EndgameUIController.h"
#include "ui/GameplayScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Its progress is stored under "DOLL1", type and number joined, and its template is entry 1 of the
// doll pool.
const UnlockableByPlayShopItem kCrashTestDoll{UnlockableByPlayShopItemType::DOLL, 1};

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        engine = std::make_unique<wd::Engine>();
        engine->emplaceSystem<wd::InputSystem>();
        auto& renderer = engine->emplaceSystem<wd::Renderer>();
        engine->emplaceSystem<wd::UISystem>(&renderer);
        renderer.createOffscreen(640, 360);
        renderer.enabled = false; // captures still draw; the frames need not
        driver = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        scenes::buildGameplay();
        driver->step(2);
        gc = GameController::instance();
        profile = PlayerPersistentData::gInstance();
        // This is the shared template, not a copy: a playTime set through it is what the shop and
        // the unlock progress see.
        doll = GameFlowData::gInstance()->dollPoolPrefab[1].get();
    }
    ~ShopTest() override {
        // Scene objects go while the store is still current. The picture cache is static and would
        // otherwise hand this engine's pictures to the next test.
        engine.reset();
        ItemPictures::clear();
        wd::PreferenceStore::setCurrent(nullptr);
    }
    // The level unlocks `items` by play; runs end with `score` points.
    void endRunsWith(int64_t score, int runs = 1) {
        for (int i = 0; i < runs; ++i) {
            // The score is written between start and end, so the run is judged by exactly this
            // value whatever happened in the simulation.
            gc->startSimulate(0);
            gc->score.totalScore = score;
            gc->endGame();
            gc->resetSimulate();
        }
    }

    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    std::unique_ptr<wd::Engine> engine;
    std::unique_ptr<wd::HeadlessDriver> driver;
    GameController* gc = nullptr;
    PlayerPersistentData* profile = nullptr;
    ItemTemplate* doll = nullptr;
};

} // namespace

TEST_F(ShopTest, ARunMovesTheLevelsFirstUnfinishedItemByItsShare) {
    doll->playTime = 10;
    gc->currentLevel->unlockItem = {kCrashTestDoll, {UnlockableByPlayShopItemType::DOLL, 0}};
    // With a playTime of 10, a run above 2000 points is worth about 100 / 10 = 10 %. A run of
    // exactly 2000 falls on the weak side and gives about a tenth of that.
    endRunsWith(2001);
    const float strong = UnlockShopItemManager::GetStoredPercent("DOLL1");
    EXPECT_GE(strong, 8.0f);
    EXPECT_LE(strong, 12.0f);
    endRunsWith(2000);
    const float weak = UnlockShopItemManager::GetStoredPercent("DOLL1") - strong;
    EXPECT_GE(weak, 0.8f);
    EXPECT_LE(weak, 1.2f);
}

TEST_F(ShopTest, FractionsAddUpAndItemsUnlockOneAfterAnother) {
    // 0.4 % a run: truncating the stored value before each gain would never get past 0.
    doll->playTime = 250;
    gc->currentLevel->unlockItem = {kCrashTestDoll};
    endRunsWith(1000, 30);
    EXPECT_GT(UnlockShopItemManager::GetStoredPercent("DOLL1"), 1.0f);
    // The fraction stays in the store; callers see whole percents only.
    EXPECT_EQ(UnlockShopItemManager::GetUnlockPercentOf(kCrashTestDoll),
              std::trunc(UnlockShopItemManager::GetStoredPercent("DOLL1")));

    // 99.9 must read 99: rounding up would show 100 for an item that cannot be unlocked yet.
    wd::Prefs::setFloat("UnlockPercentDOLL1", 99.9f);
    EXPECT_EQ(UnlockShopItemManager::GetUnlockPercentOf(kCrashTestDoll), 99);
    EXPECT_FALSE(UnlockShopItemManager::CanUnlock(kCrashTestDoll));
    const UnlockableByPlayShopItem second{UnlockableByPlayShopItemType::VEHICLE, 4};
    gc->currentLevel->unlockItem = {kCrashTestDoll, second};
    doll->playTime = 10;
    // About 10 % more takes the doll from 99.9 past 100. The surplus is not passed on to the
    // vehicle.
    endRunsWith(5000);
    EXPECT_TRUE(UnlockShopItemManager::CanUnlock(kCrashTestDoll));
    EXPECT_EQ(UnlockShopItemManager::GetStoredPercent("VEHICLE4"), 0) << "only the first unfinished item moves";
    profile->unlockItem("DOLL1");
    wd::Prefs::setFloat("UnlockPercentDOLL1", 3);
    EXPECT_EQ(UnlockShopItemManager::GetUnlockPercentOf(kCrashTestDoll), 100) << "owned reads 100 whatever is stored";
}

TEST_F(ShopTest, AnItemThatCannotBeUnlockedByPlayNeverMovesAndIsNotOfferedForATrial) {
    // A run's share grows as playTime shrinks, so 0 has to be a case of its own: no progress,
    // however high the score.
    doll->playTime = 0;
    gc->currentLevel->unlockItem = {kCrashTestDoll};
    endRunsWith(100000, 3);
    EXPECT_EQ(UnlockShopItemManager::GetStoredPercent("DOLL1"), 0);
    EXPECT_EQ(UnlockShopItemManager::GetTrialPercent(kCrashTestDoll), 0);
    auto* shop = wd::GameObject::find("IngameShopUI")->getComponent<IngameShop>();
    shop->Open(SHOP_TYPE::DOLL);
    shop->vehicleDoll->Select(1);
    EXPECT_FALSE(shop->vehicleDoll->trialButton->gameObject().activeSelf());
    // The handler is called past its hidden button, so it has to refuse by itself and start no ad.
    shop->vehicleDoll->WatchAdTrial();
    EXPECT_FALSE(VorelBridge::instance()->ads()->isShowing());
}

TEST_F(ShopTest, TheAdTrialOfAShortItemGrantsItAtOnceAndLogsItsEventOnce) {
    // At this playTime one ad covers the whole item, so it is granted outright instead of gaining
    // a percentage.
    doll->playTime = 2;
    // Capturing starts before the ad, so that the event is among the lines counted below.
    wd::LogCapture log;
    auto* shop = wd::GameObject::find("IngameShopUI")->getComponent<IngameShop>();
    shop->Open(SHOP_TYPE::DOLL);
    shop->vehicleDoll->Select(1);
    ASSERT_TRUE(shop->vehicleDoll->trialButton->gameObject().activeSelf());
    shop->vehicleDoll->WatchAdTrial();
    HouseAds* ads = VorelBridge::instance()->ads();
    ASSERT_TRUE(ads->isShowing());
    // The extra 0.2 s leaves frames for the reward to run after the ad has ended.
    driver->advanceSeconds(ads->rewardedSeconds + 0.2);
    EXPECT_TRUE(profile->hasShopItem("DOLL1", 1));
    EXPECT_TRUE(UnlockShopItemUI::instance()->isShown());
    EXPECT_FALSE(shop->isOpen());
    int events = 0;
    for (const auto& line : log.lines())
        if (line.find("log_game_event: earn_rewarded_trial_shop_item") != std::string::npos) ++events;
    EXPECT_EQ(events, 1);
}

// The trial's advertisement ends after the picker's scene is gone: the progress it paid for is
// kept, and the picker that went with the scene is not touched.
TEST_F(ShopTest, AnItemTrialWhoseSceneIsGoneByTheEndOfTheAdStillKeepsItsProgress) {
    doll->playTime = 10; // an ad gives 30 %
    engine->scenes().registerScene("elsewhere", [] {});
    auto* shop = wd::GameObject::find("IngameShopUI")->getComponent<IngameShop>();
    shop->Open(SHOP_TYPE::DOLL);
    shop->vehicleDoll->Select(1);
    shop->vehicleDoll->WatchAdTrial();
    HouseAds* ads = VorelBridge::instance()->ads();
    ASSERT_TRUE(ads->isShowing());
    // The scene changes while the ad is playing, which takes the shop and its picker along; the
    // shop pointer must not be used from here on. The ad belongs to the bridge, which stays.
    ASSERT_TRUE(engine->scenes().loadScene("elsewhere"));
    driver->advanceSeconds(ads->rewardedSeconds + 0.5);
    EXPECT_EQ(UnlockShopItemManager::GetStoredPercent("DOLL1"), 30);
    EXPECT_FALSE(profile->hasShopItem("DOLL1", 1));
}

TEST_F(ShopTest, BuyingNeedsTheWholePriceAndAnEqualBalanceIsEnough) {
    auto* shop = wd::GameObject::find("IngameShopUI")->getComponent<IngameShop>();
    shop->Open(SHOP_TYPE::DOLL);
    IngameShopUIVehicleDoll* picker = shop->vehicleDoll;
    picker->Select(1);
    // The doll costs 500, so this is one coin short. Buy is called although the button is
    // disabled, because the purchase must check the balance itself.
    wdtest::setBalance(*profile, 499);
    EXPECT_FALSE(picker->buyButton->interactable());
    picker->Buy();
    EXPECT_EQ(profile->Coin(), 499);
    EXPECT_FALSE(profile->hasShopItem("DOLL1", 1));
    wdtest::setBalance(*profile, 500);
    // A frame passes so that the button can take up the new balance.
    driver->step(1);
    EXPECT_TRUE(picker->buyButton->interactable());
    picker->Buy();
    EXPECT_EQ(profile->Coin(), 0);
    EXPECT_TRUE(profile->hasShopItem("DOLL1", 1));
    EXPECT_EQ(gc->lastDollID, 1) << "a bought doll is put to use";
}

// Killed between taking the coins and owning the item: the store keeps the old balance and no
// item, and the purchase made again keeps the new balance and the item.
TEST_F(ShopTest, APurchaseKilledHalfWayKeepsTheOldBalanceAndNoItem) {
    gc->currentLevel->price = 500; // the level played on trial: not the player's yet
    // Ownership is set back to the first doll, so neither item bought below is owned yet.
    wd::Prefs::setString("ShopItemOwned", "DOLL0");
    const std::string level = "LEVEL" + std::to_string(gc->currentLevel->levelID);
    auto* shop = wd::GameObject::find("IngameShopUI")->getComponent<IngameShop>();
    auto* results = wd::GameObject::find("EndgamePanel")->getComponent<EndgameUIController>();
    // Both ways of spending coins are covered: the shop's picker and the level unlock on the
    // results panel.
    struct Case {
        std::string item;
        std::function<void()> buy;
    } cases[] = {
        {"DOLL1",
         [&] {
             shop->Open(SHOP_TYPE::DOLL);
             shop->vehicleDoll->Select(1);
             shop->vehicleDoll->Buy();
         }},
        {level, [&] { results->UnlockLevel(); }},
    };
    for (const Case& c : cases) {
        // Both items cost 500, so a completed purchase leaves 800 - 500 = 300.
        wdtest::setBalance(*profile, 800);
        ASSERT_TRUE(wdtest::killedBeforeWriting("ShopItemOwned", c.buy)) << c.item;
        // A second store on the same file shows what reached the disk, not what this process holds
        // in memory. If coins were saved apart from the item, it would read 300 with nothing
        // owned.
        auto kept = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        EXPECT_EQ(kept->getString("Coin"), "800") << c.item;
        EXPECT_EQ(kept->getString("ShopItemOwned").find(c.item), std::string::npos) << c.item;
        // The interrupted attempt must leave this process able to buy: the full price is taken
        // once, not twice.
        c.buy();
        auto after = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        EXPECT_EQ(after->getString("Coin"), "300") << c.item;
        EXPECT_NE(after->getString("ShopItemOwned").find(c.item), std::string::npos) << c.item;
    }
}

TEST_F(ShopTest, TilesShowPicturesOfTheItemsThemselves) {
    auto picture = ItemPictures::get(SHOP_TYPE::DOLL, *doll);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), ItemPictures::kWidth);
    auto again = ItemPictures::get(SHOP_TYPE::DOLL, *doll);
    EXPECT_EQ(picture, again) << "drawn once";
    EXPECT_EQ(engine->scene().findObjectsOfType<Doll>().size(), 1u) << "the copy drawn for the picture is gone";
}

// A tile's price line: what it costs, in the colour of the balance, and never "locked at 0 coins".
TEST_F(ShopTest, APriceLineSaysOwnedFreeOrThePriceInTheBalancesColour) {
    // A balance of 100 puts the edge between the last two cases: 100 is affordable and green, 101
    // is red. Owned wins over any price, even 300.
    wdtest::setBalance(*profile, 100);
    struct Case {
        int32_t price;
        bool owned;
        const char* expected;
    } cases[] = {
        {300, true, "[96A0B6]Owned[-]"},
        {0, false, "[32BB8F]Free[-]"},
        {100, false, "[32BB8F]Locked: 100 coins[-]"},
        {101, false, "[E24A4A]Locked: 101 coins[-]"},
    };
    wd::GameObject* parent = wd::GameObject::create("Tiles");
    for (const Case& c : cases) {
        ShopTile tile = ShopTile::build(&parent->transform(), SHOP_TYPE::PROP, nullptr, false);
        tile.id = 0;
        tile.price = c.price;
        // The label is worked out here from the price set by hand and the balance, so both must be
        // in place first.
        tile.refresh(c.owned, false, 0);
        EXPECT_EQ(tile.priceLabel->text(), c.expected) << c.price;
    }
}
