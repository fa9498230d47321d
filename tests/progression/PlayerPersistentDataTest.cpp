/*
 * Runs the saved player profile and the coin counter against a preference store in a temporary
 * directory. The fixture opens the store, makes it current and only then creates the profile;
 * tests that need a label add a counter afterwards. Changes go in through the profile, the counter
 * or a raw Prefs key, and are read back through getters, keys and label text. A balance is stored
 * at once while its label catches up over later frames, so tests check the stored value first and
 * then step the driver.
 */
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "support/TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    // Members are built in declaration order before this body runs, so the directory, engine and
    // driver already exist when the store opens and the profile object is instantiated.
    ProfileTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        // As the game makes it: the flag is set before the profile wakes.
        wd::GameObject* object = wd::instantiate(wd::Prefab{"PlayerPersistentData", [](wd::GameObject& root) {
                                                               root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad = true;
                                                           }});
        profile = object->getComponent<PlayerPersistentData>();
    }
    // The destructor body runs before any member is destroyed, so the global pointer is cleared
    // while the store still exists and is never left dangling.
    ~ProfileTest() override { wd::PreferenceStore::setCurrent(nullptr); }

    // Adds a coin counter and steps one frame, after which its label shows the stored balance and
    // can be compared straight away. The game object owns the returned component.
    UIButtonCoin* counter() {
        wd::GameObject* object = wd::GameObject::create("UIButtonCoin");
        auto* c = object->addComponent<UIButtonCoin>();
        driver.step(1);
        return c;
    }

    // The order of these members matters: destruction runs backwards, so the driver goes before
    // the engine it refers to, and the store closes before its directory is removed.
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    wd::Engine engine;
    wd::HeadlessDriver driver{engine, 1.0 / 60.0};
    // Not owned: the component belongs to its game object inside the engine.
    PlayerPersistentData* profile = nullptr;
};

} // namespace

TEST_F(ProfileTest, AFreshProfileHasItsDefaults) {
    EXPECT_EQ(profile->Coin(), 0.0f);
    EXPECT_EQ(profile->listShopItemOwned(), (std::vector<std::string>{"LEVEL0", "DOLL0"}));
    EXPECT_EQ(profile->getBestScore(0), 0);
    EXPECT_EQ(profile->getBestScore(7), 0);
    EXPECT_TRUE(profile->Sound());
    EXPECT_TRUE(profile->Slow());
    // A level total that was never written reads as 1, not 0. Adding 10.5 to a fresh level
    // therefore gives 11.5, as the last test checks.
    EXPECT_EQ(profile->GetTotalLevelScore(3), 1.0f);
    EXPECT_EQ(profile->DailyReward(), "2017:12:20:-1");
    EXPECT_EQ(profile->Spin(), 0);
    EXPECT_EQ(profile->SavedUserName(), "");
    // Written straight to the key, past the profile: the getter has to read the store on each
    // call, since a cached value would still say true.
    wd::Prefs::setInt("Sound", 2);
    EXPECT_FALSE(profile->Sound()) << "only 1 means on";
}

TEST_F(ProfileTest, ABestScoreIsReplacedOnlyByAHigherOneInItsPlace) {
    EXPECT_TRUE(profile->setBestScore(2, 500));
    EXPECT_TRUE(profile->setBestScore(5, 900));
    // Entries are index:score pairs joined by dashes. Setting 2 and then 5 appends to the default
    // entry for 0, and indexes without a score get no entry.
    EXPECT_EQ(wd::Prefs::getString("BestScore"), " 0:0-2:500-5:900");
    EXPECT_FALSE(profile->setBestScore(2, 500)) << "an equal score is not stored";
    EXPECT_FALSE(profile->setBestScore(2, 499));
    // 5000000000 is above the 32-bit limit of 2147483647, so scores need 64 bits both in memory
    // and when parsed back. The entry is rewritten where it stands, between 0 and 5.
    EXPECT_TRUE(profile->setBestScore(2, 5000000000LL));
    EXPECT_EQ(wd::Prefs::getString("BestScore"), " 0:0-2:5000000000-5:900");
    EXPECT_TRUE(profile->setBestScore(0, 1)) << "the default entry has a leading space the parser accepts";
    EXPECT_EQ(profile->getBestScore(0), 1);
    EXPECT_EQ(profile->getBestScore(5), 900);
}

TEST_F(ProfileTest, UnlockingAnOwnedItemKeepsItOnceAndStillAnnouncesIt) {
    std::vector<std::string> heard;
    profile->OnUnlockItem.add([&](const std::string& s) { heard.push_back(s); });
    profile->unlockItem("VEHICLE3");
    profile->unlockItem("VEHICLE3");
    EXPECT_EQ(profile->listShopItemOwned(), (std::vector<std::string>{"LEVEL0", "DOLL0", "VEHICLE3"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"VEHICLE3", "VEHICLE3"}));
    EXPECT_TRUE(profile->hasShopItem("VEHICLE3", 3));
    EXPECT_FALSE(profile->hasShopItem("vehicle3", 3)) << "identifiers compare exactly";
    EXPECT_TRUE(profile->hasShopItem("KIT9", -1)) << "id -1 is always owned";
    // The flag overrides the ownership list: KIT9 was never unlocked, and its id of 9 is not the
    // exempt -1.
    profile->UnlockAll = true;
    EXPECT_TRUE(profile->hasShopItem("KIT9", 9));
}

TEST_F(ProfileTest, BuyingAtExactlyTheBalanceLeavesZeroAndTheLabelCountsDown) {
    UIButtonCoin* coins = counter();
    profile->setCoin(100);
    EXPECT_EQ(coins->labelText, "100");
    // A refused purchase must leave the balance alone, or the purchase at exactly 100 on the next
    // line would fail.
    EXPECT_FALSE(profile->checkBuy(101));
    EXPECT_TRUE(profile->checkBuy(100));
    EXPECT_EQ(profile->Coin(), 0.0f) << "the price comes off at once";
    std::vector<std::string> shown;
    // Keeps a text only when it differs from the last one. The first is 95, a drop of 5 or one
    // twentieth of the price; the next test starts at 2 out of 40, the same share.
    driver.stepUntil([&] {
        if (shown.empty() || shown.back() != coins->labelText) shown.push_back(coins->labelText);
        return shown.size() >= 21;
    }, 120);
    EXPECT_EQ(shown.front(), "95");
    EXPECT_EQ(shown.back(), "0");
}

TEST_F(ProfileTest, ANegativeSpendCountsTheBalanceUp) {
    UIButtonCoin* coins = counter();
    // Spending -40 subtracts a negative amount and so adds 40.
    coins->PlayDecreaseCoinVfx(-40);
    EXPECT_EQ(profile->Coin(), 40.0f);
    EXPECT_EQ(coins->labelText, "2") << "the balance is written at once, the label counts up from the old one";
    driver.advanceSeconds(1.0);
    EXPECT_EQ(coins->labelText, "40");
}

TEST_F(ProfileTest, AFlyingCreditIsStoredWholeAtOnceAndTheLabelCountsUpAsCoinsLand) {
    UIButtonCoin* coins = counter();
    bool done = false;
    std::vector<std::string> shown;
    coins->PlayFlyCoinEfx(7, {10, 10, 0}, [&] { done = true; });
    EXPECT_EQ(profile->Coin(), 7.0f) << "a credit of 7 adds 7, stored when earned";
    EXPECT_EQ(coins->labelText, "0") << "the label waits for the coins";
    driver.stepUntil([&] {
        if (shown.empty() || shown.back() != coins->labelText) shown.push_back(coins->labelText);
        return done;
    }, 600);
    EXPECT_TRUE(done);
    // The final text is not tied to the callback: two more seconds let any counting still under
    // way finish.
    driver.advanceSeconds(2.0);
    EXPECT_EQ(coins->labelText, "7");
    // Starts at 1 so that each text has a predecessor. A list too short to compare passes here and
    // is caught by the size check below.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << "it only counts up";
    EXPECT_GE(shown.size(), 5u) << "the label moves as the coins land";
    EXPECT_EQ(profile->Coin(), 7.0f);
    coins->PlayFlyCoinEfx(100, {0, 0, 0});
    driver.advanceSeconds(4.0);
    EXPECT_EQ(profile->Coin(), 107.0f);
    EXPECT_EQ(coins->labelText, "107");
}

TEST_F(ProfileTest, CoinsStillFlyingWhenTheSceneChangesAreCreditedAndTheProfileLivesOn) {
    // The scenes build nothing, so a profile found after the change can only be the one carried
    // over.
    engine.scenes().registerScene("menu", [] {});
    engine.scenes().registerScene("gameplay", [] {});
    UIButtonCoin* coins = counter();
    coins->PlayFlyCoinEfx(33, {0, 0, 0});
    driver.advanceSeconds(0.3); // coins in the air
    // From here on the old counter may be gone with its scene, so the test reads only the profile
    // and, later, a new counter.
    for (const char* scene : {"menu", "gameplay"}) {
        ASSERT_TRUE(engine.scenes().loadScene(scene));
        driver.step(2);
        ASSERT_EQ(PlayerPersistentData::gInstance(), profile) << "the profile survives every scene change";
    }
    driver.advanceSeconds(3.0);
    EXPECT_EQ(profile->Coin(), 33.0f);
    UIButtonCoin* next = counter(); // the counter of the new scene
    EXPECT_EQ(next->labelText, "33");
    next->PlayFlyCoinEfx(2, {0, 0, 0});
    driver.advanceSeconds(3.0);
    EXPECT_EQ(next->labelText, "35");
    EXPECT_EQ(wd::Prefs::getFloat("Coin"), 35.0f);
}

TEST_F(ProfileTest, LevelScoresAndSwitchesPersistInTheStore) {
    profile->AddTotalLevelScore(4, 10.5f);
    profile->setSlow(false);
    EXPECT_EQ(wd::Prefs::getFloat("TotalLevelScore_4"), 11.5f);
    EXPECT_EQ(wd::Prefs::getInt("Slow"), 0);
    // The static accessor must agree with the switch set through the instance.
    EXPECT_FALSE(PlayerPersistentData::slowOn());
}
