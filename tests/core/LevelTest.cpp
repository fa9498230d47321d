/*
 * Plays a small level built in code and checks its placers, coins, score bonus, background shapes
 * and hazards, along with missions that pay coins. Most tests call playTestLevel, which fills the
 * catalogue before the scene is built from it, and then work through gc and the level it holds.
 * What must outlast a scene is tested through the preference store: the gameplay object is
 * destroyed, one step is run and the scene is built again. Tests of a sudden kill reopen the
 * store's file to see what was really kept.
 */
#include "GameFixture.h"
#include "content/LevelBuilder.h"
#include "content/PropBuilder.h"
#include "core/CoinIndexList.h"
#include "core/CoinIngame.h"
#include "core/IIngameShop.h"
#include "hud/IngameRaycastProp.h"
#include "core/Level.h"
#include "core/PropPlacer.h"
#include "core/RandomHexagon.h"
#include "core/VehiclePart.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "progression/PlayerPersistentData.h"
#include "support/Wallet.h"

using namespace wdtest;

namespace {

// A flat test level with three placers and coins where the caller asks; bounds 0-200 x 0-100.
nlohmann::json testLevel(nlohmann::json coins = nlohmann::json::array()) {
    // The ground box is 2 high and centred at y -1, so its top is at y 0 and the placers stand one
    // unit above it.
    return {{"levelID", 7},
            {"levelName", "Placer Yard"},
            {"price", 0},
            {"meanScore", 1000},
            {"ground", {{{"type", "box"}, {"center", {100, -1}}, {"size", {200, 2}}}}},
            {"noVehicleSpawn", {0, 2.15}},
            {"vehicleSpawn", {0, 2.5}},
            {"xBound", {0, 200}},
            {"yBound", {0, 100}},
            {"mapViewCamPos", {100, 50}},
            {"mapViewCamSize", 50},
            {"placers", {{40, 1}, {60, 1}, {80, 1}}},
            {"coins", coins}};
}

// Six crates, ids 0 to 5.
nlohmann::json sixProps() {
    nlohmann::json props = nlohmann::json::array();
    // nlohmann::json turns a list of pairs that each start with a string into an object, so each
    // crate becomes an object and not an array of arrays.
    for (int i = 0; i < 6; ++i) props.push_back({{"id", i}, {"itemName", "Crate" + std::to_string(i)}, {"type", "Crate"}});
    return {{"props", props}};
}

// Takes the shop hook for its own lifetime and keeps the last placer for which a prop shop was
// opened; null means none was.
struct RecordingShop : IIngameShop {
    PropPlacer* opened = nullptr;
    RecordingShop() { Hook<IIngameShop>::set(this); }
    ~RecordingShop() override { Hook<IIngameShop>::clear(this); }
    void Open(SHOP_TYPE type, PropPlacer* placer) override {
        if (type == SHOP_TYPE::PROP) opened = placer;
    }
};

class LevelTest : public GameFixture {
protected:
    // 750 coins for scoring more than 5000 points `runs` times.
    static void payCoinsFor(UnlockMission& mission, int32_t runs) {
        mission.missionType = MissionType::Score;
        mission.amount = 5000;
        mission.requireTime = runs;
        mission.unlockType = SHOP_TYPE::COIN;
        // For a COIN reward this field carries the number of coins to pay, not the id of an item.
        mission.unlockSID = 750;
    }
    GameController* playTestLevel(nlohmann::json coins = nlohmann::json::array()) {
        // The pool replaces the catalogue's props, so ids 0 to 5 are the ones a test can place.
        // Both entries must be in the catalogue before play() looks the level up by name.
        catalogue.props = content::makePropPool(sixProps(), "test props");
        catalogue.testLevels.push_back(content::makeLevelTemplate(testLevel(std::move(coins)), "test level"));
        return play("Placer Yard");
    }
    Level* level() { return gc->currentLevel.get(); }
    // An empty placer gives -1, because 0 is the id of a real crate.
    int propIn(int placer) {
        Prop* prop = level()->placers[size_t(placer)]->currentProp.get();
        return prop ? prop->id : -1;
    }
};

TEST_F(LevelTest, PlacedPropsAreRememberedPerPlacerAndComeBackInTheirPlacers) {
    playTestLevel();
    ASSERT_EQ(level()->placers.size(), 3u);
    gc->placeProp(2, level()->placers[0]);
    gc->placeProp(5, level()->placers[2]);
    gc->readySimulate();
    // Each placer writes its prop's id, if it has one, and then a dash: "2-", "-" and "5-" make
    // "2--5-". Three empty placers therefore give "---" further down.
    EXPECT_EQ(wd::Prefs::getString("SavedPropDataLevel_Placer Yard"), "2--5-");

    // A fresh scene of the same level puts them back where they stood.
    gc->gameObject().destroy();
    driver.step(1);
    // level() and propIn() read through gc, so it must point to the new controller before they are
    // used again.
    gc = content::buildGameplayScene();
    driver.step(1);
    EXPECT_EQ(propIn(0), 2);
    EXPECT_EQ(propIn(1), -1);
    EXPECT_EQ(propIn(2), 5);
    EXPECT_EQ(level()->placers[2]->currentProp->transform().position().x, 80);

    // A new run rebuilds them; clearing empties every placer and is remembered once confirmed.
    gc->resetSimulate();
    EXPECT_EQ(propIn(0), 2);
    gc->ClearProps();
    gc->readySimulate();
    EXPECT_EQ(wd::Prefs::getString("SavedPropDataLevel_Placer Yard"), "---");
}

TEST_F(LevelTest, ATapOnAShownPlacerChoosesIt) {
    RecordingShop shop;
    playTestLevel();
    auto* camObject = wd::GameObject::create("Main Camera");
    camObject->setTag("MainCamera");
    camObject->transform().setPosition({60, 10, -10});
    auto* camera = camObject->addComponent<wd::Camera>();
    camera->orthographicSize = 20;
    // A fixed target size makes the projection independent of any window, so world points map to
    // known screen points.
    camera->setTargetSizeOverride(std::pair{800, 600});
    auto* taps = wd::GameObject::create("Taps")->addComponent<IngameRaycastProp>();
    driver.step(1);
    // This aims at x 60, the second placer of the test level, hence index 1 in the checks below.
    const wd::Vec3 onPlacer = camera->worldToScreenPoint({60, 1, 0});

    EXPECT_EQ(taps->InteractScreen(wd::Vec2(onPlacer)), nullptr) << "hidden placers take no taps";
    gc->selectProps();
    driver.step(1);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_PROPS);
    EXPECT_EQ(taps->InteractScreen(wd::Vec2(onPlacer)), level()->placers[1]);
    EXPECT_EQ(shop.opened, level()->placers[1]);
    // This point lies inside the ground box between the placers at x 40 and 60, so a tap on
    // something other than a placer must choose nothing.
    const wd::Vec3 onGround = camera->worldToScreenPoint({50, -1, 0});
    EXPECT_EQ(taps->InteractScreen(wd::Vec2(onGround)), nullptr);
}

TEST_F(LevelTest, CoinsAreCollectedOnceByTheDollOrAVehiclePartAndPayByLevelOrder) {
    // Coin 0 where the doll stands; coin 1 in the air at x 30 where a vehicle part falls on it.
    playTestLevel({{0, 2}, {30, 6}});
    Level* lv = level();
    ASSERT_EQ(lv->coinIngames.size(), 2u);
    EXPECT_EQ(lv->GetTotalCoin(), 2);
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // Payments are measured against the starting balance, so the test does not depend on what a
    // new profile holds.
    const int64_t before = profile->Coin();
    CoinIngame* dollCoin = lv->coinIngames[0];
    CoinIngame* vehicleCoin = lv->coinIngames[1];
    driver.step(2);
    ASSERT_TRUE(dollCoin->flying) << "the doll stands in coin 0";
    const float speed = dollCoin->velocity;
    dollCoin->Touch(doll()->findPart("Head")->gameObject());
    // The velocity must stay below twice the value read before the second touch; a touch that
    // added the same speed again would reach that bound.
    EXPECT_LT(dollCoin->velocity - speed, speed) << "a flying coin ignores further touches";

    // Something that is neither doll nor vehicle does not collect it.
    wd::GameObject* ground = &lv->gameObject();
    vehicleCoin->Touch(*ground);
    EXPECT_FALSE(vehicleCoin->flying);
    wd::GameObject* part = wd::GameObject::create("Wheel");
    // The part starts 6 units above coin 1, which hangs at y 6, and falls onto it.
    part->transform().setPosition({30, 12, 0});
    part->addComponent<wd::Rigidbody>()->setMass(1);
    part->addComponent<wd::BoxCollider>(wd::Vec3(1, 1, 1));
    part->addComponent<VehiclePart>();
    runFor(1.5);
    // By now the coin may still be on its way or may already have landed and hidden its picture;
    // both mean it was taken.
    EXPECT_TRUE(vehicleCoin->flying || !vehicleCoin->renderCoin->activeSelf()) << "a falling vehicle part takes coin 1";
    // Coins are paid and marked when they land, not when they are touched, so both flights must
    // end before the list and the balance are read.
    runFor(2);
    EXPECT_EQ(lv->CollectedCoinIndexList(), (std::vector<int>{0, 1}));
    EXPECT_EQ(wd::Prefs::getString("Placer Yard_CollectedCoinIndexList"), "0,1,");
    // Two coins of a level first in the list (order 0): 100 each.
    EXPECT_EQ(profile->Coin() - before, 200);
    EXPECT_EQ(lv->GetCoinLeft(), 0);
}

TEST_F(LevelTest, CollectedListKeepsCollectingOrderAndReadsLeniently) {
    playTestLevel({{150, 50}, {170, 50}});
    // Calling the level directly skips the flight. The second report of coin 1 adds nothing, so
    // the list stays "1,0,".
    level()->OnCollectCoin(1);
    level()->OnCollectCoin(0);
    level()->OnCollectCoin(1);
    EXPECT_EQ(wd::Prefs::getString("Placer Yard_CollectedCoinIndexList"), "1,0,");
    EXPECT_EQ(CoinIndexList::parse(",,3"), (std::vector<int>{3}));
    // Empty fields and text that is no number are dropped, but -1 is kept: the parser does not
    // check that an index belongs to a coin.
    EXPECT_EQ(CoinIndexList::parse("2,x,,-1,4"), (std::vector<int>{2, -1, 4}));
    EXPECT_TRUE(CoinIndexList::parse("").empty());
    // A collected coin stays away the next time the level is played that day.
    gc->gameObject().destroy();
    driver.step(1);
    gc = content::buildGameplayScene();
    driver.step(1);
    // Both coins of the level were collected above, so no coin object may be active after the
    // rebuild.
    int shown = 0;
    for (CoinIngame* coin : level()->GetCoinsIngame(/*with hidden*/))
        if (coin->gameObject().activeSelf()) ++shown;
    EXPECT_EQ(shown, 0);
}

TEST_F(LevelTest, ALevelWithoutCoinsReportsNone) {
    playTestLevel();
    EXPECT_EQ(level()->GetTotalCoin(), 0);
    EXPECT_EQ(level()->GetCoinLeft(), 0);
    for (auto& l : catalogue.levels) EXPECT_EQ(l->GetTotalCoin(), float(l->coinCount)) << l->levelName;
}

TEST_F(LevelTest, LifetimeScoreGivesTheCoinBonus) {
    playTestLevel();
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const float base = profile->GetTotalLevelScore(7); // a fresh profile starts at 1
    // The amount added tops the lifetime score up to 2500, for example 2499 on a base of 1. The
    // exact bonus is then 25, and its rounded form gives 20, not 30.
    level()->AddTotalLevelScore(int64_t(2500 - base));
    EXPECT_FLOAT_EQ(level()->GetBonusPercentMultiplyRound(), 20);
    EXPECT_NEAR(level()->GetBonusPercentMultiply(), 25, 0.01);
    level()->AddTotalLevelScore(1000000);
    EXPECT_FLOAT_EQ(level()->GetBonusPercentMultiplyRound(), 300) << "at most 300 %";
}

TEST_F(LevelTest, BoundsSetHowManyBackgroundShapesEachLayerShows) {
    EXPECT_EQ(RandomHexagon::shapeCount({0, 200}, {0, 100}), 5);
    // Bounds are pairs of minimum and maximum, so this field is 174 wide and 72 high even though
    // both ranges start below zero.
    EXPECT_EQ(RandomHexagon::shapeCount({-22, 152}, {-2, 70}), 3);
    playTestLevel();
    for (RandomHexagon* layer : {gc->hexaLevel1.get(), gc->hexaLevel2.get(), gc->hexaLevel3.get()}) {
        ASSERT_NE(layer, nullptr);
        int shown = 0;
        for (wd::Transform* child : layer->transform().children()) {
            // A layer can hold more children than it shows, so inactive ones count neither for the
            // number nor for the position check.
            if (!child->gameObject().activeSelf()) continue;
            ++shown;
            const wd::Vec3 at = child->localPosition();
            EXPECT_TRUE(at.x >= 0 && at.x <= 200 && at.y >= 0 && at.y <= 100);
        }
        EXPECT_EQ(shown, 5);
    }
}

TEST_F(LevelTest, StaticHazardsStartWithTheLaunchAndResetWithTheRun) {
    nlohmann::json data = testLevel();
    // The extra pair of braces makes "objects" an array with one entry. The level is built here
    // and not by playTestLevel because the wall must be in the data before the template is made.
    data["objects"] = {{{"type", "BrickWall"}, {"position", {20, 0}}, {"settings", {{"columns", 1}, {"rows", 3}}}}};
    catalogue.testLevels.push_back(content::makeLevelTemplate(data, "test level"));
    play("Placer Yard");
    ASSERT_EQ(level()->StaticObject.size(), 1u);
    // With one column of three rows and names counted from 0, Brick2 is the top brick.
    wd::GameObject* top = wd::GameObject::find("Brick2");
    ASSERT_NE(top, nullptr);
    const wd::Vec3 stacked = top->transform().position();
    auto* body = top->getComponent<wd::Rigidbody>();
    EXPECT_TRUE(body->isKinematic()) << "held still before the launch";
    // A launch at zero power shows that the launch itself frees the bricks, without a hit from a
    // vehicle.
    gc->startSimulate(0);
    EXPECT_FALSE(body->isKinematic());
    body->setVelocity({30, 0, 0});
    runFor(0.5);
    EXPECT_GT(glm::distance(top->transform().position(), stacked), 1.0f);
    // `top` and `body` are used again after the reset, so the test relies on the wall putting its
    // own bricks back instead of making new ones.
    gc->resetSimulate();
    runFor(0.1);
    EXPECT_LT(glm::distance(top->transform().position(), stacked), 0.05f) << "stacked up again for the next run";
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(LevelTest, CoinRewardOfAMissionPaysTheBalanceOnce) {
    content::bootGame(catalogue);
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const int64_t before = profile->Coin();
    UnlockMission mission;
    payCoinsFor(mission, 2);
    int completed = 0;
    mission.OnCompleteUnlockMission.add([&](SHOP_TYPE, int32_t) { ++completed; });
    // Each score of 6000 beats 5000, so the second run completes the mission; the third and fourth
    // must neither pay nor report again.
    for (int run = 0; run < 4; ++run) mission.AddUnlock(6000, false);
    EXPECT_EQ(profile->Coin() - before, 750);
    EXPECT_EQ(completed, 1);
    // rfind with position 0 returns 0 only if the name starts with "COIN", so this shows that the
    // reward was not also stored as an owned item.
    for (const std::string& item : profile->listShopItemOwned()) EXPECT_NE(item.rfind("COIN", 0), 0u) << item;
}

// Killed between the mission's count and its prize: neither is kept, so the next run completes the
// mission again and pays it (a kept count without the prize would have passed it for ever).
TEST_F(LevelTest, AKillAsAMissionPaysItsCoinsKeepsNeitherTheCountNorThePrize) {
    content::bootGame(catalogue);
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    UnlockMission mission;
    // With one run required, a single AddUnlock both raises the count and pays the prize, which
    // puts both writes inside the call that is killed.
    payCoinsFor(mission, 1);
    const int64_t before = profile->Coin();
    // The kill is tried before each of the two writes, so the result does not hang on which one
    // comes first.
    for (const std::string& key : {std::string("Coin"), mission.prefKey()}) {
        ASSERT_TRUE(wdtest::killedBeforeWriting(key, [&] { mission.AddUnlock(6000, false); })) << key;
        auto kept = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        EXPECT_EQ(kept->getInt(mission.prefKey()), 0) << "killed before writing " << key;
        // The old balance is also the default, so a key that was never written counts as
        // unchanged.
        EXPECT_EQ(kept->getString("Coin", std::to_string(before)), std::to_string(before)) << key;
    }
    mission.AddUnlock(6000, false);
    // Exactly 750 also shows that the two killed attempts left nothing in the balance of this
    // process.
    EXPECT_EQ(profile->Coin() - before, 750);
}

// Killed as a coin lands, between paying it and marking it collected: neither is kept, so the coin
// is still there to take (a payment kept without the mark would pay it twice).
TEST_F(LevelTest, AKillAsALevelCoinLandsKeepsNeitherThePaymentNorTheMark) {
    playTestLevel({{0, 2}});
    const int64_t before = PlayerPersistentData::gInstance()->Coin();
    driver.step(2);
    ASSERT_TRUE(level()->coinIngames[0]->flying) << "the doll stands in the coin";
    // The coin is already flying, so it lands within these 3 seconds, and the kill comes as the
    // list of collected coins is about to be written.
    ASSERT_TRUE(wdtest::killedBeforeWriting("Placer Yard_CollectedCoinIndexList", [&] { runFor(3); }));
    auto kept = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    EXPECT_EQ(kept->getString("Coin", std::to_string(before)), std::to_string(before));
    EXPECT_EQ(kept->getString("Placer Yard_CollectedCoinIndexList"), "");
}

} // namespace
