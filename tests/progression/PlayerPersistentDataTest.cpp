#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "support/TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        wd::GameObject* object = wd::GameObject::create("PlayerPersistentData");
        profile = object->addComponent<PlayerPersistentData>();
        profile->dontDestroyOnLoad = true;
    }
    ~ProfileTest() override { wd::PreferenceStore::setCurrent(nullptr); }

    UIButtonCoin* counter() {
        wd::GameObject* object = wd::GameObject::create("UIButtonCoin");
        auto* c = object->addComponent<UIButtonCoin>();
        driver.step(1);
        return c;
    }

    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    wd::Engine engine;
    wd::HeadlessDriver driver{engine, 1.0 / 60.0};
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
    EXPECT_EQ(profile->GetTotalLevelScore(3), 1.0f);
    EXPECT_EQ(profile->DailyReward(), "2017:12:20:-1");
    EXPECT_EQ(profile->Spin(), 0);
    EXPECT_EQ(profile->SavedUserName(), "");
    wd::Prefs::setInt("Sound", 2);
    EXPECT_FALSE(profile->Sound()) << "only 1 means on";
}

TEST_F(ProfileTest, ABestScoreIsReplacedOnlyByAHigherOneInItsPlace) {
    EXPECT_TRUE(profile->setBestScore(2, 500));
    EXPECT_TRUE(profile->setBestScore(5, 900));
    EXPECT_EQ(wd::Prefs::getString("BestScore"), " 0:0-2:500-5:900");
    EXPECT_FALSE(profile->setBestScore(2, 500)) << "an equal score is not stored";
    EXPECT_FALSE(profile->setBestScore(2, 499));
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
    profile->UnlockAll = true;
    EXPECT_TRUE(profile->hasShopItem("KIT9", 9));
}

TEST_F(ProfileTest, BuyingAtExactlyTheBalanceLeavesZeroAndTheLabelCountsDown) {
    UIButtonCoin* coins = counter();
    profile->setCoin(100);
    EXPECT_EQ(coins->labelText, "100");
    EXPECT_FALSE(profile->checkBuy(101));
    EXPECT_TRUE(profile->checkBuy(100));
    EXPECT_EQ(profile->Coin(), 0.0f) << "the price comes off at once";
    std::vector<std::string> shown;
    driver.stepUntil([&] {
        if (shown.empty() || shown.back() != coins->labelText) shown.push_back(coins->labelText);
        return shown.size() >= 21;
    }, 120);
    EXPECT_EQ(shown.front(), "95");
    EXPECT_EQ(shown.back(), "0");
}

TEST_F(ProfileTest, ANegativeSpendCountsTheBalanceUp) {
    UIButtonCoin* coins = counter();
    coins->PlayDecreaseCoinVfx(-40);
    EXPECT_EQ(profile->Coin(), 40.0f);
    EXPECT_EQ(coins->labelText, "2") << "the balance is written at once, the label counts up from the old one";
    driver.advanceSeconds(1.0);
    EXPECT_EQ(coins->labelText, "40");
}

TEST_F(ProfileTest, FlyingCoinsCreditTwentiethsInFloatArithmetic) {
    UIButtonCoin* coins = counter();
    bool done = false;
    coins->PlayFlyCoinEfx(7, {10, 10, 0}, [&] { done = true; });
    driver.advanceSeconds(1.9);
    EXPECT_FALSE(done);
    driver.advanceSeconds(0.2);
    EXPECT_TRUE(done) << "onDone comes two seconds after the start";
    driver.advanceSeconds(2.0);
    EXPECT_EQ(profile->Coin(), 6.9999986f) << "0.35 twenty times in float arithmetic";
    EXPECT_EQ(coins->labelText, "6");
    profile->setCoin(0);
    coins->PlayFlyCoinEfx(100, {0, 0, 0});
    driver.advanceSeconds(4.0);
    EXPECT_EQ(profile->Coin(), 100.0f);
    EXPECT_EQ(coins->labelText, "100");
}

TEST_F(ProfileTest, LevelScoresAndSwitchesPersistInTheStore) {
    profile->AddTotalLevelScore(4, 10.5f);
    profile->setSlow(false);
    EXPECT_EQ(wd::Prefs::getFloat("TotalLevelScore_4"), 11.5f);
    EXPECT_EQ(wd::Prefs::getInt("Slow"), 0);
    EXPECT_FALSE(PlayerPersistentData::slowOn());
}
