/*
 * Tests achievements from their growing goals and prizes to the stored counts, the payment and the
 * built-in data. The usual order is boot() with a small pool, UpdateAchievement() to raise the
 * count for an id, then Collect() to pay the prize and raise the step. Counts and steps are stored
 * under keys that begin with the achievement's prepKey, so the tests can look at or spoil the
 * stored text directly. The service, the pool and the coin balance are read again after each step
 * to see that they agree.
 */
#include "GameFixture.h"
#include "content/JsonFile.h"
#include "core/AchievementService.h"
#include "platform/core/GameObject.h"
#include "progression/PlayerPersistentData.h"
#include "support/Wallet.h"

#include <limits>

using namespace wdtest;

namespace {

GameAchievement achievement(ACHIEVEMENT_ID id, int32_t baseAmount, int32_t baseReward, std::string key) {
    GameAchievement a;
    a.achieID = id;
    a.baseAmount = baseAmount;
    a.baseReward = baseReward;
    a.prepKey = std::move(key);
    return a;
}

// The long-lived objects with a pool of test achievements and the real achievement service.
class AchievementTest : public GameFixture {
protected:
    // The pool is replaced before the service is created and the driver steps, so the service
    // starts with the test's achievements and not with those of the catalogue.
    void boot(std::vector<GameAchievement> pool) {
        content::bootGame(catalogue);
        hub()->achievementPool = std::move(pool);
        service = AchievementService::ensure();
        driver.step(1);
    }
    // A const reference is enough even for tests that set the count or take a reward, because that
    // progress is stored under the prepKey and not in the achievement's plain members.
    const GameAchievement& at(size_t i) { return hub()->achievementPool.at(i); }
    int64_t coins() { return PlayerPersistentData::gInstance()->Coin(); }

    AchievementService* service = nullptr;
};

} // namespace

TEST(GameAchievement, GoalsAndPrizesGrowStepByStepInSinglePrecision) {
    const GameAchievement a = achievement(ACHIEVEMENT_ID::DOFLIPS, 10, 100, "A");
    const struct {
        int32_t step;
        int64_t goal, prize;
    } cases[] = {{0, 10, 100}, {1, 24, 130}, {2, 43, 168}, {3, 69, 219}};
    // The goals fit base * (step + 1) * 1.2^step with the fraction cut off: step 2 is 10 * 3 *
    // 1.44 = 43.2, so 43. The prizes fit base * 1.3^step. Step 2 would be 169 exactly, but in
    // single precision it lands just below and is cut to 168, so computing in double would break
    // this row.
    for (const auto& c : cases) {
        EXPECT_EQ(a.AmountAt(c.step), c.goal) << "step " << c.step;
        EXPECT_EQ(a.RewardAt(c.step), c.prize) << "step " << c.step;
    }
    // Far steps hold at the largest count instead of overflowing.
    EXPECT_EQ(a.AmountAt(400), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(a.RewardAt(400), std::numeric_limits<int64_t>::max());
}

TEST_F(AchievementTest, TheCountIsStoredAsTextReadsBadTextAsZeroAndHoldsAtTheTop) {
    boot({achievement(ACHIEVEMENT_ID::SCOREPOINTS, 10, 100, "Score")});
    // Text that is a number only at its start counts as zero, not as 12. The update of 7 therefore
    // stores "7" and not "19", which also replaces the bad text.
    wd::Prefs::setString("Score_CurrentAmount", "12abc");
    EXPECT_EQ(at(0).CurrentPlayingAmount(), 0);
    service->UpdateAchievement(ACHIEVEMENT_ID::SCOREPOINTS, 7);
    EXPECT_EQ(wd::Prefs::getString("Score_CurrentAmount"), "7");
    service->UpdateAchievement(ACHIEVEMENT_ID::SCOREPOINTS, -5); // never reduced
    EXPECT_EQ(at(0).CurrentPlayingAmount(), 7);
    service->UpdateAchievement(ACHIEVEMENT_ID::DOFLIPS, 100); // another id
    EXPECT_EQ(at(0).CurrentPlayingAmount(), 7);
    // The count already stands at 7, so a plain addition would overflow; the stored text must be
    // the largest 64-bit value instead.
    service->UpdateAchievement(ACHIEVEMENT_ID::SCOREPOINTS, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(wd::Prefs::getString("Score_CurrentAmount"), "9223372036854775807");
}

TEST_F(AchievementTest, TheBarFillsWithTheCountAndStopsFull) {
    boot({achievement(ACHIEVEMENT_ID::DOFLIPS, 10, 100, "Flips")});
    // The full bar is 858 wide. A count of 5 out of 10 gives half of it, 429, and a count far
    // beyond the goal must not draw past the end.
    const struct {
        int64_t count;
        int32_t width;
    } cases[] = {{0, 0}, {5, 429}, {10, 858}, {1000, 858}};
    for (const auto& c : cases) {
        at(0).setCurrentPlayingAmount(c.count);
        EXPECT_EQ(at(0).ProgressWidth(), c.width) << c.count;
    }
}

TEST_F(AchievementTest, CollectingPaysTheStepsPrizeAndTheCountRunsOnToTheNextGoal) {
    boot({achievement(ACHIEVEMENT_ID::COMPLETEDISMOUNT, 10, 100, "Runs")});
    // The goals are 10, 24 and 43. A count of 25 reaches the first two, but each Collect() takes
    // one step only: 100, then 130, 230 coins in all. Collecting does not use up the count, so it
    // still reads 25 at the end.
    service->UpdateAchievement(ACHIEVEMENT_ID::COMPLETEDISMOUNT, 25);
    EXPECT_EQ(service->CountComplete(), 1);
    EXPECT_EQ(service->Collect(ACHIEVEMENT_ID::COMPLETEDISMOUNT), 100);
    EXPECT_EQ(at(0).CurrentStep(), 1);
    EXPECT_EQ(at(0).GetAmount(), 24);
    EXPECT_EQ(service->CountComplete(), 1); // 25 reaches the second goal too
    EXPECT_EQ(service->Collect(ACHIEVEMENT_ID::COMPLETEDISMOUNT), 130);
    EXPECT_EQ(service->CountComplete(), 0);
    EXPECT_EQ(service->Collect(ACHIEVEMENT_ID::COMPLETEDISMOUNT), 0); // 25 of 43: nothing to take
    EXPECT_EQ(at(0).CurrentStep(), 2);
    EXPECT_EQ(at(0).CurrentPlayingAmount(), 25);
    EXPECT_EQ(coins(), 230);
}

TEST_F(AchievementTest, AchievementsSharingAnIdAdvanceTogetherAndEachStepRaisedIsPaid) {
    boot({achievement(ACHIEVEMENT_ID::EARNCOINS, 10, 100, "Small"), achievement(ACHIEVEMENT_ID::EARNCOINS, 50, 500, "Big")});
    int changes = 0;
    // The listener is held by a static event and refers to a local variable, so it has to be
    // removed before the test returns. The checks in between are EXPECTs, which do not leave the
    // test early and skip the removal.
    const auto listener = AchievementService::onAchievementChange.add([&] { ++changes; });
    service->UpdateAchievement(ACHIEVEMENT_ID::EARNCOINS, 30);
    EXPECT_EQ(changes, 1);
    // Only the small one is ready: only it rises, and it is paid.
    EXPECT_EQ(service->Collect(ACHIEVEMENT_ID::EARNCOINS), 100);
    EXPECT_EQ(at(0).CurrentStep(), 1);
    EXPECT_EQ(at(1).CurrentStep(), 0);
    service->UpdateAchievement(ACHIEVEMENT_ID::EARNCOINS, 30);
    // The shared count is now 60 for both: above the small one's second goal of 24 and the big
    // one's first goal of 50. One Collect() raises both and returns the sum of their prizes.
    EXPECT_EQ(service->CountComplete(), 2);
    EXPECT_EQ(service->Collect(ACHIEVEMENT_ID::EARNCOINS), 130 + 500);
    EXPECT_EQ(at(0).CurrentStep(), 2);
    EXPECT_EQ(at(1).CurrentStep(), 1);
    EXPECT_EQ(coins(), 730);
    // Two updates and two collections make four announcements; the last collection raised two
    // achievements but is announced once.
    EXPECT_EQ(changes, 4);
    AchievementService::onAchievementChange.remove(listener);
}

TEST_F(AchievementTest, AKillWhileCollectingKeepsNeitherThePrizeNorTheStep) {
    boot({achievement(ACHIEVEMENT_ID::DOFLIPS, 5, 100, "Flips")});
    service->UpdateAchievement(ACHIEVEMENT_ID::DOFLIPS, 5);
    // The kill falls just before the new step is written. No coins may be there afterwards, or the
    // prize could be collected a second time, and the last line shows that the full 100 can still
    // be collected.
    EXPECT_TRUE(killedBeforeWriting("Flips_Step", [&] { service->Collect(ACHIEVEMENT_ID::DOFLIPS); }));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(at(0).CurrentStep(), 0);
    EXPECT_EQ(service->Collect(ACHIEVEMENT_ID::DOFLIPS), 100);
}

TEST_F(AchievementTest, TheDescriptionPutsInTheGoalOfTheStep) {
    // The second achievement has an id outside the known ones, to show that it gets a fallback
    // text and does not fail.
    boot({achievement(ACHIEVEMENT_ID::DOFLIPS, 10, 100, "Flips"), achievement(ACHIEVEMENT_ID(42), 1, 1, "Odd")});
    EXPECT_EQ(at(0).DetailDescription(), "Do 10 flips");
    at(0).TakeReward();
    EXPECT_EQ(at(0).DetailDescription(), "Do 24 flips");
    EXPECT_EQ(at(1).Description(), "Test Description");
}

TEST_F(AchievementTest, OnlyRunsOnBuiltInLevelsCount) {
    // The catalogue has to be changed before play(), because this test does not call boot() and so
    // never replaces the pool itself.
    catalogue.achievements = {achievement(ACHIEVEMENT_ID::COMPLETEDISMOUNT, 1, 10, "Runs")};
    play("Flat Test");
    service = AchievementService::ensure();
    driver.step(1);
    gc->endGame();
    // The second run ends in editor mode and must add nothing. With a goal of 1, the first run
    // alone completes the achievement.
    hub()->currentPlayMode = PlayMode::Editor;
    gc->endGame();
    EXPECT_EQ(at(0).CurrentPlayingAmount(), 1);
    EXPECT_EQ(hub()->CountComplete(), 1);
}

TEST(Catalogue, TheBuiltInAchievementsAndUnusableOnes) {
    const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    ASSERT_EQ(c.achievements.size(), 9u);
    // The built-in ids run from 0 to 8 in the order of the list, so an achievement's id is also
    // its position. That is why 9 is the first id refused below.
    for (size_t i = 0; i < c.achievements.size(); ++i) EXPECT_EQ(int32_t(c.achievements[i].achieID), int32_t(i));
    const nlohmann::json good = {{"achieID", 2}, {"baseAmount", 5}, {"baseReward", 50}, {"prepKey", "K"}};
    EXPECT_NO_THROW(content::makeAchievement(good, "a"));
    // Each case changes one member of an entry that was just accepted, so that member alone causes
    // the refusal. 1.5 must be refused and not cut down to 1, which would be a valid id.
    for (const auto& [key, value] : std::vector<std::pair<const char*, nlohmann::json>>{
             {"achieID", 9}, {"achieID", 1.5}, {"baseAmount", 0}, {"baseReward", -1}, {"prepKey", ""}}) {
        nlohmann::json bad = good;
        bad[key] = value;
        EXPECT_THROW(content::makeAchievement(bad, "a"), content::ContentError) << key << " " << value;
    }
}
