/*
 * Covers what a run leaves behind in numbers and how slow motion bends time. Points go through the
 * controller's score, which passes them on to its listeners and to the level's lifetime total; the
 * statistics keep maxima and sums as stored values. The time tests share a fixture that records
 * the pitch events from the moment the level is loaded. Points and pitch events both depend on a
 * run having been started.
 */
#include "GameFixture.h"
#include "core/StatsManager.h"
#include "platform/core/Engine.h"
#include <set>
#include <string>

using namespace wdtest;

namespace {
class ScoreTest : public GameFixture {};
} // namespace

TEST_F(ScoreTest, PointsCountOnlyWhileTheRunIsSimulated) {
    play("Flat Test");
    // Records the amount and the new total of each change, in order.
    std::vector<std::pair<int64_t, int64_t>> changes;
    gc->score.OnScoreChange.add([&](int64_t a, int64_t t) { changes.push_back({a, t}); });
    gc->score.addScore(100, SCORE_TYPE::DAMAGE);
    EXPECT_EQ(gc->score.totalScore, 0) << "a hit before the launch scores nothing";
    gc->startSimulate(0);
    gc->score.addScore(100, SCORE_TYPE::DAMAGE);
    gc->score.addScore(50, SCORE_TYPE::VEHICLE);
    gc->score.addScore(7, SCORE_TYPE(42)); // an unknown kind counts in the total only
    EXPECT_EQ(gc->score.totalScore, 157);
    EXPECT_EQ(gc->score.damageScore, 100);
    EXPECT_EQ(gc->score.vehicleScore, 50);
    gc->score.reset();
    // The hit before the launch raised no event, and reset raises one of its own with 0 and 0.
    EXPECT_EQ(changes, (std::vector<std::pair<int64_t, int64_t>>{{100, 100}, {50, 150}, {7, 157}, {0, 0}}));
    EXPECT_EQ(gc->score.damageScore, 0);
}

TEST_F(ScoreTest, LevelScoresAccumulateForBuiltInLevels) {
    play("Double Stairs");
    gc->startSimulate(0);
    gc->score.addScore(300, SCORE_TYPE::AIR);
    gc->score.addScore(200, SCORE_TYPE::AIR);
    // 1 + 300 + 200 = 501, already stored while the run is still going.
    EXPECT_FLOAT_EQ(wd::Prefs::getFloat("TotalLevelScore_0"), 501) << "starts at 1 and adds each amount";
}

TEST_F(ScoreTest, MaximaKeepOnlyGreaterValuesAndTotalsSaturate) {
    StatsManager::CheckBestScore(1000);
    StatsManager::CheckBestScore(1000);
    EXPECT_EQ(StatsManager::STAT_bestScore(), 1000);
    StatsManager::CheckBestScore(1001);
    EXPECT_EQ(StatsManager::STAT_bestScore(), 1001);
    StatsManager::CheckMaxSpeed(40);
    StatsManager::CheckMaxSpeed(39);
    EXPECT_EQ(StatsManager::STAT_maxSpeed(), 40);
    StatsManager::set_STAT_totalDistance(2147483000);
    // The sum would be 2147484000, which is 353 above the largest 32-bit integer; it stops there
    // and does not wrap to a negative number.
    StatsManager::add("STAT_totalDistance", 1000);
    EXPECT_EQ(StatsManager::STAT_totalDistance(), 2147483647);
    // The statistics pages show each counter once, each one a stored value of its own.
    std::set<std::string> keys(StatsManager::PageOrder().begin(), StatsManager::PageOrder().end());
    EXPECT_EQ(keys.size(), StatsManager::PageOrder().size());
    int n = 0;
    // All values are written before any is read, so two keys sharing one stored value would show
    // up as a wrong number.
    for (const char* key : StatsManager::PageOrder()) StatsManager::set(key, 100 + n++);
    n = 0;
    for (const char* key : StatsManager::PageOrder()) EXPECT_EQ(StatsManager::get(key), 100 + n++) << key;
}

TEST_F(ScoreTest, TheEndOfANormalRunAddsTheDollsCountersTruncated) {
    play("Flat Test");
    gc->startSimulate(0);
    Doll* d = doll();
    // Set after the launch and with no step before endGame, so the simulation cannot change them.
    // The fractions tell truncating from rounding: 2.9 must become 2 and 33.9 must become 33.
    d->TotalAirTime = 2.9f;
    d->TotalFlipCount = 1.99f;
    d->TotalDistance = 10.7f;
    d->maxVelocity = 33.9f;
    d->totalBoneBreaks = 3;
    d->totalLegBreak = 2;
    gc->endGame();
    EXPECT_EQ(StatsManager::STAT_totalDismount(), 1);
    EXPECT_EQ(StatsManager::STAT_maxAirTime(), 2);
    EXPECT_EQ(StatsManager::STAT_totalFlip(), 1);
    EXPECT_EQ(StatsManager::STAT_maxDistance(), 10);
    EXPECT_EQ(StatsManager::STAT_maxSpeed(), 33);
    EXPECT_EQ(StatsManager::STAT_maxBoneBreak(), 3);
    EXPECT_EQ(StatsManager::STAT_totallegsBreaks(), 2);
    EXPECT_EQ(StatsManager::STAT_vehicleBreaks(), 0);
}

namespace {

class TimeTest : public GameFixture {
protected:
    // The manager is fetched after the level has started, and the listener is added before a test
    // changes the time.
    void SetUp() override {
        play("Flat Test");
        time = GameTimeManager::instance();
        time->OnGameTimeChange.add([this](float p) { pitches.push_back(p); });
    }
    GameTimeManager* time = nullptr;
    std::vector<float> pitches;
};

} // namespace

TEST_F(TimeTest, TwoSlowMotionsMakeOneThatEndsAfterTheSecond) {
    gc->startSimulate(0);
    time->slowTime(0.5f);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 1.0f / 120.0f);
    runFor(0.2);
    time->slowTime(0.5f);
    // Now 0.65 after the first call and 0.45 after the second; 0.1 later it is over. A single slow
    // motion therefore lasts between 0.45 and 0.55.
    runFor(0.45);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.5f) << "the second slow motion lasts its own full length";
    runFor(0.1);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 1.0f / 60.0f);
    // Each start reports 0.75, but there is only one return to 1.0, so the first slow motion did
    // not end separately.
    EXPECT_EQ(pitches, (std::vector<float>{0.75f, 0.75f, 1.0f}));
}

TEST_F(TimeTest, ASlowMotionAlwaysStartsSlowAndAStopPausesIt) {
    time->StopTime();
    time->slowTime(0.5f);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.5f) << "even when time was stopped";
    time->StopTime();
    // Three seconds are far longer than a slow motion lasts, yet it is still pending: it ends
    // below, once time moves again.
    driver.advanceSeconds(3);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.0f) << "a stop does not end the slow motion";
    wd::Time::setTimeScale(0.5f);
    runFor(0.55);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f);
    EXPECT_TRUE(pitches.empty()) << "no pitch event outside a simulated run";
}
