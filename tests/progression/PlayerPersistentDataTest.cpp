/*
 * Checks the saved player profile and the counter that shows its coins. The profile reads and
 * writes wd::Prefs: credit and checkBuy store the new balance before they return and announce the
 * old and the new one through OnCoinChange. UIButtonCoin follows behind, moving its label over the
 * next frames or, after PlayFlyCoinEfx, as the coins land. The tests therefore read Coin()
 * straight after a call, but step the driver before they expect the label to have arrived.
 */
#include "ProfileFixture.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "support/Wallet.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ProfileTest : public wdtest::ProfileFixture {
protected:
    // Makes a counter and gives it one frame, after which its label shows the stored balance. Make
    // it before the change under test: a counter made afterwards has nothing to count.
    UIButtonCoin* counter() {
        wd::GameObject* object = wd::GameObject::create("UIButtonCoin");
        auto* c = object->addComponent<UIButtonCoin>();
        driver.step(1);
        return c;
    }

    // It refers to the engine of the base class, which is built before this member and destroyed
    // after it.
    wd::HeadlessDriver driver{engine, 1.0 / 60.0};
};

} // namespace

TEST_F(ProfileTest, AFreshProfileHasItsDefaults) {
    EXPECT_EQ(profile->Coin(), 0);
    EXPECT_EQ(profile->listShopItemOwned(), (std::vector<std::string>{"LEVEL0", "DOLL0"}));
    EXPECT_EQ(profile->getBestScore(0), 0);
    EXPECT_EQ(profile->getBestScore(7), 0);
    EXPECT_TRUE(profile->Sound());
    EXPECT_TRUE(profile->Slow());
    EXPECT_EQ(profile->GetTotalLevelScore(3), 1.0f);
    // Order -1 lies one before the start of the cycle, so the first reward offered is order 0.
    EXPECT_EQ(profile->DailyReward(), "2017:12:20:-1");
    EXPECT_EQ(profile->Spin(), 0);
    EXPECT_EQ(profile->SavedUserName(), "");
    wd::Prefs::setInt("Sound", 2);
    EXPECT_FALSE(profile->Sound()) << "only 1 means on";
}

TEST_F(ProfileTest, ABestScoreIsReplacedOnlyByAHigherOneInItsPlace) {
    EXPECT_TRUE(profile->setBestScore(2, 500));
    EXPECT_TRUE(profile->setBestScore(5, 900));
    // Entries are level:score pairs joined by a minus sign. A level without an entry gets one at
    // the end.
    EXPECT_EQ(wd::Prefs::getString("BestScore"), " 0:0-2:500-5:900");
    EXPECT_FALSE(profile->setBestScore(2, 500)) << "an equal score is not stored";
    EXPECT_FALSE(profile->setBestScore(2, 499));
    // The score no longer fits in 32 bits, and its entry keeps its place between levels 0 and 5
    // though the text grows longer.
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
    // KIT9 was not unlocked in this test, so with id 9 only this switch can make it count as
    // owned.
    profile->UnlockAll = true;
    EXPECT_TRUE(profile->hasShopItem("KIT9", 9));
}

TEST_F(ProfileTest, BuyingAtExactlyTheBalanceLeavesZeroAndTheLabelCountsDown) {
    UIButtonCoin* coins = counter();
    wdtest::setBalance(*profile, 100);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(coins->labelText, "100");
    EXPECT_FALSE(profile->checkBuy(101, "test"));
    EXPECT_EQ(profile->Coin(), 100);
    EXPECT_TRUE(profile->checkBuy(100, "test"));
    EXPECT_EQ(profile->Coin(), 0) << "the price comes off at once";
    std::vector<std::string> shown;
    // Notes the label only when it differs from the last one noted, so the list holds each step of
    // the countdown. It starts at 95, a twentieth of the 100 coins down, and ends at 0.
    driver.stepUntil(
        [&] {
            if (shown.empty() || shown.back() != coins->labelText) shown.push_back(coins->labelText);
            return shown.size() >= 21;
        },
        120);
    EXPECT_EQ(shown.front(), "95");
    EXPECT_EQ(shown.back(), "0");
}

TEST_F(ProfileTest, ACreditCountsTheLabelUp) {
    UIButtonCoin* coins = counter();
    profile->credit(40, "test");
    EXPECT_EQ(profile->Coin(), 40);
    // No frame has run since the credit, so the first step of the count, a twentieth of 40, is
    // taken within the call itself.
    EXPECT_EQ(coins->labelText, "2") << "the balance is written at once, the label counts up from the old one";
    driver.advanceSeconds(1.0);
    EXPECT_EQ(coins->labelText, "40");
}

TEST_F(ProfileTest, AFlyingCreditIsStoredWholeAtOnceAndTheLabelCountsUpAsCoinsLand) {
    UIButtonCoin* coins = counter();
    bool done = false;
    std::vector<std::string> shown;
    profile->credit(7, "test");
    // The effect adds no coins: credit has stored the 7 already, and they must not be counted
    // again on landing. Called before the next frame, it makes the label wait for the coins.
    coins->PlayFlyCoinEfx(7, {10, 10, 0}, [&] { done = true; });
    EXPECT_EQ(profile->Coin(), 7) << "a credit of 7 adds 7, stored when earned";
    EXPECT_EQ(coins->labelText, "0") << "the label waits for the coins";
    driver.stepUntil(
        [&] {
            if (shown.empty() || shown.back() != coins->labelText) shown.push_back(coins->labelText);
            return done;
        },
        600);
    EXPECT_TRUE(done);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(coins->labelText, "7");
    // Equal neighbours were not noted, so a strict comparison is right here.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << "it only counts up";
    EXPECT_GE(shown.size(), 5u) << "the label moves as the coins land";
    EXPECT_EQ(profile->Coin(), 7);
    profile->credit(100, "test");
    coins->PlayFlyCoinEfx(100, {0, 0, 0});
    driver.advanceSeconds(4.0);
    EXPECT_EQ(profile->Coin(), 107);
    EXPECT_EQ(coins->labelText, "107");
}

TEST_F(ProfileTest, CoinsStillFlyingWhenTheSceneChangesAreCreditedAndTheProfileLivesOn) {
    engine.scenes().registerScene("menu", [] {});
    engine.scenes().registerScene("gameplay", [] {});
    UIButtonCoin* coins = counter();
    profile->credit(33, "test");
    coins->PlayFlyCoinEfx(33, {0, 0, 0});
    // About 18 frames at 60 a second, too few for the flight to end. The old counter is not used
    // again after the scenes are loaded.
    driver.advanceSeconds(0.3); // coins in the air
    for (const char* scene : {"menu", "gameplay"}) {
        ASSERT_TRUE(engine.scenes().loadScene(scene));
        driver.step(2);
        // Compares addresses: a second profile with the same balance would not do.
        ASSERT_EQ(PlayerPersistentData::gInstance(), profile) << "the profile survives every scene change";
    }
    driver.advanceSeconds(3.0);
    EXPECT_EQ(profile->Coin(), 33);
    UIButtonCoin* next = counter(); // the counter of the new scene
    EXPECT_EQ(next->labelText, "33");
    profile->credit(2, "test");
    next->PlayFlyCoinEfx(2, {0, 0, 0});
    driver.advanceSeconds(3.0);
    EXPECT_EQ(next->labelText, "35");
    EXPECT_EQ(wd::Prefs::getString("Coin"), "35");
}

TEST_F(ProfileTest, LevelScoresAndSwitchesPersistInTheStore) {
    profile->AddTotalLevelScore(4, 10.5f);
    profile->setSlow(false);
    // A level without a score starts at 1, so adding 10.5 gives 11.5. Both are exact in a float,
    // which allows the plain comparison.
    EXPECT_EQ(wd::Prefs::getFloat("TotalLevelScore_4"), 11.5f);
    EXPECT_EQ(wd::Prefs::getInt("Slow"), 0);
    EXPECT_FALSE(PlayerPersistentData::slowOn());
}

// Balances as this and older copies of the game stored them.
TEST_F(ProfileTest, ABalanceReadsAsWholeCoinsWhicheverWayItWasStored) {
    // The same key may hold a float or text, and reading has to cope with either. What cannot be
    // read, or lies below zero, counts as 0.
    struct Case {
        void (*store)();
        int64_t coins;
        const char* what;
    } cases[] = {
        {[] {}, 0, "no balance yet"},
        {[] { wd::Prefs::setFloat("Coin", 6.9999986f); }, 6, "an older copy's float, truncated"},
        {[] { wd::Prefs::setFloat("Coin", 16777216.0f); }, 16777216, "an older copy's large float"},
        {[] { wd::Prefs::setFloat("Coin", -3.0f); }, 0, "a float below zero"},
        {[] { wd::Prefs::setString("Coin", "9000000000"); }, 9000000000, "whole coins above 32 bits"},
        {[] { wd::Prefs::setString("Coin", "12abc"); }, 0, "unreadable text"},
        {[] { wd::Prefs::setString("Coin", "-7"); }, 0, "text below zero"},
    };
    for (const Case& c : cases) {
        // Clears the value of the case before. The first case stores nothing and depends on this.
        wd::Prefs::deleteKey("Coin");
        c.store();
        EXPECT_EQ(profile->Coin(), c.coins) << c.what;
    }
    // The old fraction is dropped before the credit is added: 6 + 10 gives 16, where rounding
    // would give 17.
    wd::Prefs::setFloat("Coin", 6.9999986f);
    EXPECT_TRUE(profile->credit(10, "test"));
    EXPECT_EQ(wd::Prefs::getString("Coin"), "16") << "the next change stores whole coins";
}

TEST_F(ProfileTest, CoinsAreWhole64BitNumbersAndNoChangeOverflowsOrGoesBelowZero) {
    UIButtonCoin* coins = counter();
    wdtest::setBalance(*profile, 16777217); // 2^24 + 1: one coin more than a float can count
    EXPECT_TRUE(profile->credit(1, "test"));
    EXPECT_EQ(profile->Coin(), 16777218);
    EXPECT_TRUE(profile->credit(5000000000LL, "test"));
    EXPECT_EQ(profile->Coin(), 5016777218LL);
    wdtest::setBalance(*profile, INT64_MAX - 1);
    // One more coin would still fit, two would not. The limit has to be tested before adding,
    // since signed overflow is undefined in C++.
    EXPECT_FALSE(profile->credit(2, "test")) << "an overflowing credit is refused";
    EXPECT_FALSE(profile->credit(-1, "test")) << "a credit takes nothing";
    EXPECT_FALSE(profile->checkBuy(-5, "test")) << "a spend adds nothing";
    EXPECT_EQ(profile->Coin(), INT64_MAX - 1);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(coins->labelText, std::to_string(INT64_MAX - 1)) << "the counter counts all the way";
    EXPECT_TRUE(profile->checkBuy(INT64_MAX - 1, "test"));
    EXPECT_FALSE(profile->checkBuy(1, "test"));
    EXPECT_EQ(profile->Coin(), 0);
    driver.step(1);
    // The label still holds a number far above 32 bits, so it is read with stoll; stoi would
    // throw.
    EXPECT_LT(std::stoll(coins->labelText), INT64_MAX - 1) << "and back down without overflowing";
    driver.advanceSeconds(1.0);
    EXPECT_EQ(coins->labelText, "0");
}

TEST_F(ProfileTest, EveryChangeIsAnnouncedWithBothBalancesAndLoggedWithItsReason) {
    std::vector<std::pair<int64_t, int64_t>> heard;
    profile->OnCoinChange.add([&](int64_t o, int64_t n) { heard.emplace_back(o, n); });
    // Set up before the first change, so that both log lines are captured.
    wd::LogCapture log;
    EXPECT_TRUE(profile->credit(505, "x5Coin"));
    EXPECT_TRUE(profile->checkBuy(5, "a spend"));
    // The balance is 500 here, so the price is one coin too high. The list below has no third
    // pair: a refusal is not announced.
    EXPECT_FALSE(profile->checkBuy(501, "too dear"));
    EXPECT_EQ(heard, (std::vector<std::pair<int64_t, int64_t>>{{0, 505}, {505, 500}})) << "a refused spend changes nothing";
    EXPECT_TRUE(log.contains("COINS +505 for x5Coin: 0 -> 505"));
    EXPECT_TRUE(log.contains("COINS -5 for a spend: 505 -> 500"));
}

TEST_F(ProfileTest, ACreditAndWhatItClaimsAreStoredTogetherOrNotAtAll) {
    // Builds the callback that credit runs as part of its own change. It writes its key first and
    // then returns ok, so the refused case shows that a write already made is undone too.
    auto claim = [](bool ok) {
        return [ok] {
            wd::Prefs::setInt("Claimed", 1);
            return ok;
        };
    };
    EXPECT_FALSE(profile->credit(50, "claim", claim(false)));
    EXPECT_EQ(profile->Coin(), 0);
    EXPECT_FALSE(wd::Prefs::hasKey("Claimed")) << "a refused claim drops the credit and the claim";

    ASSERT_TRUE(wdtest::killedBeforeWriting("Claimed", [&] { profile->credit(50, "claim", claim(true)); }));
    // Opens the file afresh to see what was kept on disk, not what the running store holds.
    auto kept = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    EXPECT_FALSE(kept->hasKey("Coin")) << "killed between the balance and the claim: neither is kept";
    EXPECT_FALSE(kept->hasKey("Claimed"));

    EXPECT_TRUE(profile->credit(50, "claim", claim(true)));
    auto after = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    // 50 and not 100 or 150: neither the refused nor the killed attempt left any coins behind.
    EXPECT_EQ(after->getString("Coin"), "50");
    EXPECT_EQ(after->getInt("Claimed"), 1);
}
