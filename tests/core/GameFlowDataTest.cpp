/*
 * Checks the long-lived hub object: its daily clearing of collected coins, level order, name
 * lookups, trial items, language texts and customisation choices. The tests boot through
 * content::bootGame and then read the result through hub(), the static managers and the
 * preferences in the fixture's temporary store. Whatever the boot itself must see, such as stored
 * preferences or a changed catalogue, has to be set before that call. No test here builds a
 * gameplay scene, so gc stays null and doll() must not be used.
 */
#include "GameFixture.h"
#include "core/CustomizeManager.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "progression/PlayerPersistentData.h"
#include "replay/ReplaysData.h"

using namespace wdtest;

namespace {

class GameFlowDataTest : public GameFixture {
protected:
    // Builds a level outside the catalogue. levelOrder is left unset here because SortLevels
    // assigns it.
    std::shared_ptr<LevelTemplate> level(const std::string& name, int price) {
        auto l = std::make_shared<LevelTemplate>();
        l->levelName = name;
        l->price = price;
        return l;
    }
};

} // namespace

TEST_F(GameFlowDataTest, FirstStartClearsEveryLevelsCoinsAndTheSameDayClearsNothing) {
    // The coin lists are filled before the boot because bootGame runs the daily check itself;
    // filled afterwards, they would survive.
    for (auto& l : catalogue.levels) wd::Prefs::setString(l->collectedCoinKey(), "1,2,");
    content::bootGame(catalogue);
    // The date is stored as day:month:year without padding, so the fixture's clock gives
    // "23:12:2026" and 1 January 2027 below gives "1:1:2027".
    EXPECT_EQ(wd::Prefs::getString("LastDayCheckCollectCoin"), "23:12:2026");
    for (auto& l : catalogue.levels) EXPECT_EQ(wd::Prefs::getString(l->collectedCoinKey()), "") << l->levelName;

    // Refilled after the boot has cleared it, so a wrong second clearing would show. The key is
    // written out in full, which also pins its format: the level name followed by
    // "_CollectedCoinIndexList".
    wd::Prefs::setString("Double Stairs_CollectedCoinIndexList", "0,");
    hub()->CheckResetCollectCoinLevel(); // a second start on the same day
    EXPECT_EQ(wd::Prefs::getString("Double Stairs_CollectedCoinIndexList"), "0,");
    CalendarDate::clockOverride = [] { return CalendarDate{2027, 1, 1}; };
    hub()->CheckResetCollectCoinLevel();
    EXPECT_EQ(wd::Prefs::getString("Double Stairs_CollectedCoinIndexList"), "");
    EXPECT_EQ(wd::Prefs::getString("LastDayCheckCollectCoin"), "1:1:2027");
}

TEST_F(GameFlowDataTest, AnUnreadableStoredDateCountsAsTheDefault) {
    // Text that does not parse must not stop the boot. The default date it falls back to differs
    // from the clock's day, so the coins are cleared as on a new day.
    wd::Prefs::setString("LastDayCheckCollectCoin", "yesterday");
    wd::Prefs::setString("Double Stairs_CollectedCoinIndexList", "3,");
    content::bootGame(catalogue);
    EXPECT_EQ(wd::Prefs::getString("Double Stairs_CollectedCoinIndexList"), "");
}

TEST_F(GameFlowDataTest, LevelsSortByPriceWithTheExchangeOrderFixingTies) {
    content::bootGame(catalogue);
    // Prices 5, 5, 3 stand in the order a, b, c. Exchanging the first place with the cheaper c
    // gives c, b, a, and the tie between b and a then stays as it is. A stable sort would give c,
    // a, b and fail here.
    auto a = level("a", 5), b = level("b", 5), c = level("c", 3);
    hub()->levelList = {a, b, c};
    hub()->SortLevels();
    EXPECT_EQ(hub()->levelList, (LevelList{c, b, a}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hub()->levelList[size_t(i)]->levelOrder, i);
}

TEST_F(GameFlowDataTest, ASecondHubDestroysItselfAndTheFirstKeepsItsState) {
    content::bootGame(catalogue);
    GameFlowData* first = hub();
    // Marks the first hub, so that the checks below notice if its state is rebuilt.
    first->isFreeTrialItem = true;
    // No frame is stepped after this, so the duplicate must already be gone when instantiate
    // returns.
    wd::GameObject* second = wd::instantiate(content::gameFlowDataPrefab(catalogue));
    EXPECT_FALSE(second->isAlive());
    EXPECT_EQ(hub(), first);
    EXPECT_TRUE(hub()->isFreeTrialItem);
    EXPECT_TRUE(first->gameObject().persistent());
}

TEST_F(GameFlowDataTest, LookupsAnswerByNameAndLogTheirFailures) {
    content::bootGame(catalogue);
    EXPECT_EQ(hub()->GetDollPrefab("Crash Test Doll")->id, 1);
    EXPECT_EQ(hub()->GetPropPrefab("Barrel")->id, 1);
    EXPECT_EQ(hub()->GetLevelId("Double Stairs"), 0);
    // Capturing starts after the successful lookups, so the messages found come from the failing
    // ones.
    wd::LogCapture capture;
    EXPECT_EQ(hub()->GetDollPrefab("crash test doll"), nullptr) << "names compare case-sensitively";
    EXPECT_TRUE(capture.contains("Get Item Fail: crash test doll"));
    // Position 0 is a real level, so a failed lookup answers -1 instead.
    EXPECT_EQ(hub()->GetLevelId("Nowhere"), -1);
    EXPECT_TRUE(capture.contains("Get Level Id Fail: Nowhere"));
    EXPECT_EQ(hub()->GetVehiclePrefab("Car"), nullptr);
}

TEST_F(GameFlowDataTest, TheSameTrialItemIsAddedOnceButAnEqualCopyIsAnotherItem) {
    content::bootGame(catalogue);
    int raised = 0;
    hub()->OnAddFreeTrialItem.add([&](const FreeTrialList&) { ++raised; });
    // Items are told apart by pointer, not by value: adding this pointer twice raises the event
    // once, while a copy holding the same VEHICLE and 3 raises it again and makes the list two
    // long.
    auto item = std::make_shared<UnlockableByPlayShopItem>(UnlockableByPlayShopItem{UnlockableByPlayShopItemType::VEHICLE, 3});
    hub()->AddFreeTrial(item);
    hub()->AddFreeTrial(item);
    EXPECT_EQ(raised, 1);
    hub()->AddFreeTrial(std::make_shared<UnlockableByPlayShopItem>(*item));
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(hub()->freeTrialItem.size(), 2u);
    hub()->ResetFreeTrialList();
    EXPECT_TRUE(hub()->freeTrialItem.empty());
    EXPECT_TRUE(hub()->isFreeTrialItem) << "emptying the list keeps the flag";
}

TEST_F(GameFlowDataTest, TextsComeFromTheEnglishPackAndMissingKeysAreEmpty) {
    content::bootGame(catalogue);
    EXPECT_EQ(GameFlowData::Text("rewardtext"), "Reward");
    EXPECT_EQ(GameFlowData::Text("no such key"), "");
    // Text() answers in English, so the Russian pack is read from the hub directly.
    EXPECT_EQ(hub()->langRUS["rewardtext"], "Награда");
    EXPECT_TRUE(hub()->langCN.is_null()) << "the Chinese pack is never filled";
}

TEST_F(GameFlowDataTest, ABrokenLanguagePackGivesEmptyTextsAndAnError) {
    // Both the broken pack and the log capture must be in place before the boot, which is when the
    // pack is parsed and the error logged.
    catalogue.langEN = "{ not json";
    wd::LogCapture capture;
    content::bootGame(catalogue);
    EXPECT_EQ(GameFlowData::Text("rewardtext"), "");
    EXPECT_TRUE(capture.containsError("Language pack EN"));
}

TEST_F(GameFlowDataTest, CustomisationChoicesAreStoredPositionsAndRaiseTheirEvents) {
    content::bootGame(catalogue);
    EXPECT_EQ(CustomizeManager::groundColor().id, 0) << "default position 0";
    int ground = 0, music = -1;
    // These events are static and outlive the test, while the handlers refer to its local
    // variables. That is why both are removed at the end.
    auto h1 = CustomizeManager::onChangeGroundColor.add([&] { ++ground; });
    auto h2 = CustomizeManager::onBgMusicChange.add([&](int id) { music = id; });
    CustomizeManager::setGroundColor(hub()->groundColorSamples[1]);
    CustomizeManager::setBackgroundMusic(hub()->backgroundMusicSamples[0]);
    EXPECT_EQ(wd::Prefs::getInt("GroundColor"), 1);
    EXPECT_EQ(CustomizeManager::groundColor().color, hub()->groundColorSamples[1].color);
    EXPECT_EQ(ground, 1);
    EXPECT_EQ(music, 0);
    // Written past the setter, so the range check has to happen when the choice is read.
    wd::Prefs::setInt("Element", 99);
    EXPECT_EQ(CustomizeManager::element().sprite, "") << "a position outside the samples gives the default";
    CustomizeManager::onChangeGroundColor.remove(h1);
    CustomizeManager::onBgMusicChange.remove(h2);
}

TEST_F(GameFlowDataTest, TheLongLivedManagersSurviveEverySceneChange) {
    engine.scenes().registerScene("menu", [] {});
    engine.scenes().registerScene("gameplay", [] {});
    content::bootGame(catalogue);
    GameFlowData* flow = hub();
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    ReplaysData* replays = ReplaysData::Instance();
    ASSERT_TRUE(flow && profile && replays);
    for (const char* scene : {"menu", "gameplay"}) {
        ASSERT_TRUE(engine.scenes().loadScene(scene));
        // Frames run before the comparison, so that work a scene change puts off to a later frame
        // is covered too.
        driver.step(2);
        EXPECT_EQ(hub(), flow) << scene;
        EXPECT_EQ(PlayerPersistentData::gInstance(), profile) << scene;
        EXPECT_EQ(ReplaysData::Instance(), replays) << scene;
    }
    content::bootGame(catalogue); // a second boot makes no second profile
    EXPECT_EQ(PlayerPersistentData::gInstance(), profile);
}
