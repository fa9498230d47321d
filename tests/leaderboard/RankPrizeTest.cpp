// After a season closes, the next start takes the player's ranks over (as often as it starts,
// never resetting a prize collected) and each rank's prize is paid once, as the server confirms it:
// pressed three times, doubled after an advertisement, or with the game killed while it collects.
#include "LeaderboardFixture.h"

#include "leaderboard/RankPersistentData.h"
#include "leaderboard/SeasonCalendar.h"
#include "server/cloud/SeasonCloser.h"
#include "support/Wallet.h"

namespace wdtest {

using Type = LeaderBoardScoreType;

class RankPrizeTest : public LeaderboardFixture {
protected:
    // One run on Double Stairs in season 1, then the season's close and a new start of the game.
    LeaderBoardManager* playAndClose(int64_t score) {
        signUp();
        LeaderBoardManager* m = startGame();
        EXPECT_EQ(placed(m, m->SubmitScore("Double Stairs", score).runId).state, ScoreSubmission::State::Placed);
        EXPECT_EQ(server_->seasonCloser().closeSeason(1, SeasonCalendar::now()), std::optional<int64_t>(1));
        return restart();
    }
    LeaderBoardManager* restart() {
        LeaderBoardManager* m = startGame();
        EXPECT_TRUE(pumpUntil([m] { return m->isGetRankData; }));
        return m;
    }
    // Presses collect `times` times at once and waits for the answers.
    std::vector<LeaderBoardManager::CollectResult> collect(LeaderBoardManager* m, Type type, bool isDouble, int times = 1) {
        std::vector<LeaderBoardManager::CollectResult> results;
        for (int i = 0; i < times; ++i)
            m->CollectPrize("Double Stairs", type, isDouble, [&](LeaderBoardManager::CollectResult r) { results.push_back(r); });
        pumpUntil([&] { return !m->IsCollecting("Double Stairs", type); });
        driver_.step();
        return results;
    }
    nlohmann::json record() {
        return get(wd::Cloud::database().get("leadearboard/rank/season1/" + LeaderBoardManager::UserId())).fields();
    }
};

TEST_F(RankPrizeTest, RanksAreTakenOverAtEveryStartAndEachPrizeIsPaidOnce) {
    LeaderBoardManager* m = playAndClose(5'000'000'000);
    auto rank = RankPersistentData::GetRankLevelData("Double Stairs", Type::TopScore);
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->Top, 1);
    EXPECT_EQ(rank->Score, 5'000'000'000) << "a score past 32 bits comes back whole";
    EXPECT_EQ(record()["Converted"], true);
    EXPECT_TRUE(RankPersistentData::AnyClaimablePrize(m->builtInLevels()));
    EXPECT_FALSE(RankPersistentData::GetRankLevelData("Brick Ramp", Type::TopScore));

    setBalance(*wallet, 0);
    auto pressed = collect(m, Type::TopScore, false, 3);
    ASSERT_EQ(pressed.size(), 1u) << "the claim on its way answers for the presses after it";
    EXPECT_TRUE(pressed[0].paid);
    EXPECT_EQ(wallet->Coin(), 100000);
    auto late = collect(m, Type::TopScore, false);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_FALSE(late[0].paid);
    EXPECT_EQ(wallet->Coin(), 100000);

    // The double, after the advertisement, on the other board.
    auto doubled = collect(m, Type::TotalScore, true);
    ASSERT_EQ(doubled.size(), 1u);
    EXPECT_EQ(doubled[0].coins, 200000);
    EXPECT_EQ(wallet->Coin(), 300000);
    EXPECT_FALSE(RankPersistentData::AnyClaimablePrize(m->builtInLevels()));

    // Later starts take the same record over again and keep what was collected.
    for (int start = 0; start < 2; ++start) {
        m = restart();
        EXPECT_TRUE(RankPersistentData::GetRankLevelData("Double Stairs", Type::TopScore));
        EXPECT_TRUE(RankPersistentData::IsCollectedPrizeLevel("Double Stairs", Type::TopScore));
        EXPECT_TRUE(RankPersistentData::IsCollectedPrizeLevel("Double Stairs", Type::TotalScore));
    }
    // A device that lost its store (a new install) is offered nothing the server saw collected.
    wd::Prefs::deleteKey(RankPersistentData::kSeasonKey);
    wd::Prefs::deleteKey(RankPersistentData::CollectedKey("Double Stairs", Type::TopScore));
    m = restart();
    EXPECT_TRUE(RankPersistentData::IsCollectedPrizeLevel("Double Stairs", Type::TopScore));
    EXPECT_EQ(collect(m, Type::TopScore, false)[0].paid, false);
    EXPECT_EQ(wallet->Coin(), 300000);
}

TEST_F(RankPrizeTest, AGameKilledWhileCollectingIsPaidOnceAtTheNextStart) {
    LeaderBoardManager* m = playAndClose(700);
    setBalance(*wallet, 10);
    // Killed as the store is about to mark the prize collected: the server took the claim, the
    // coins never reached the wallet.
    ASSERT_TRUE(killedBeforeWriting(RankPersistentData::CollectedKey("Double Stairs", Type::TopScore),
                                    [&] { collect(m, Type::TopScore, false); }));
    ASSERT_EQ(record()["Collected"].size(), 1u);
    openStore();
    EXPECT_EQ(wallet->Coin(), 10);
    ASSERT_TRUE(RankPersistentData::GetPendingClaim("Double Stairs", Type::TopScore));

    m = restart();
    ASSERT_TRUE(pumpUntil([] { return RankPersistentData::IsCollectedPrizeLevel("Double Stairs", Type::TopScore); }));
    EXPECT_EQ(wallet->Coin(), 10 + 100000);
    EXPECT_FALSE(RankPersistentData::GetPendingClaim("Double Stairs", Type::TopScore));
    for (int press = 0; press < 3; ++press) collect(m, Type::TopScore, false);
    m = restart();
    EXPECT_EQ(wallet->Coin(), 10 + 100000);
}

TEST_F(RankPrizeTest, AClaimCutShortIsPaidWithoutTakingTheNextSeasonsPrize) {
    LeaderBoardManager* m = playAndClose(700);
    setBalance(*wallet, 0);
    ASSERT_TRUE(killedBeforeWriting(RankPersistentData::CollectedKey("Double Stairs", Type::TopScore),
                                    [&] { collect(m, Type::TopScore, false); }));
    // The game stays closed through the whole next season, in which the player plays again.
    const std::string me = LeaderBoardManager::UserId();
    get(wd::Cloud::database().transform("leadearboard/data/season2/top_score/Double Stairs/" + me,
                                        {wd::FieldTransform::maximum("Score", 900)}, true));
    ASSERT_EQ(server_->seasonCloser().closeSeason(2, SeasonCalendar::now()), std::optional<int64_t>(2));
    openStore();
    m = restart();
    ASSERT_TRUE(pumpUntil([&] { return wallet->Coin() == 100000 && !m->IsCollecting("Double Stairs", Type::TopScore); }));
    driver_.step(5);
    EXPECT_EQ(RankPersistentData::TakenOverSeason(), 2);
    EXPECT_TRUE(RankPersistentData::HasClaimablePrize("Double Stairs", Type::TopScore)) << "season 2's prize still waits";
    EXPECT_EQ(collect(m, Type::TopScore, false)[0].coins, 100000);
    EXPECT_EQ(wallet->Coin(), 200000);
}

TEST_F(RankPrizeTest, WithoutARecordForTheEndedSeasonNoRankIsHeld) {
    signUp();
    // Ranks of an older season on this device, and a closed season in which the player played nothing.
    RankPersistentData::AddRankLevelData({"Brick Ramp", 4, 900}, Type::TopScore);
    RankPersistentData::SetCollectedPrizeRankLevel("Brick Ramp", Type::TopScore, true);
    ASSERT_EQ(server_->seasonCloser().closeSeason(1, SeasonCalendar::now()), std::optional<int64_t>(1));
    restart();
    EXPECT_FALSE(RankPersistentData::GetRankLevelData("Brick Ramp", Type::TopScore));
    EXPECT_FALSE(RankPersistentData::IsCollectedPrizeLevel("Brick Ramp", Type::TopScore));
}

TEST(RankPrizeTableTest, PrizesByPosition) {
    const struct {
        int32_t top;
        int32_t prize;
    } cases[] = {{1, 100000}, {2, 60000},  {3, 40000},  {4, 25000}, {9, 25000}, {0, 25000}, {-3, 25000}, {10, 15000},
                 {19, 15000}, {20, 10000}, {49, 10000}, {50, 5000}, {99, 5000}, {100, 0},   {5000, 0}};
    for (const auto& c : cases) EXPECT_EQ(LeaderBoardManager::GetPrizeFromTop(c.top), c.prize) << c.top;
}

TEST(RankStoreTest, AnUnreadableStoredRankCountsAsAbsent) {
    TempDir dir;
    auto store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    wd::PreferenceStore::setCurrent(store.get());
    const struct {
        const char* stored;
        bool readable;
    } cases[] = {{"5000000000_3", true}, {"12.5_3", false}, {"abc_1", false}, {"100", false}, {"", false}, {"__7_2", true}};
    for (const auto& c : cases) {
        wd::Prefs::setString(RankPersistentData::RankKey("Brick Ramp", Type::TotalScore), c.stored);
        EXPECT_EQ(RankPersistentData::GetRankLevelData("Brick Ramp", Type::TotalScore).has_value(), c.readable) << c.stored;
    }
    EXPECT_EQ(RankPersistentData::RankKey("Brick Ramp", Type::TotalScore), "TotalScore _Rank_Level_Brick Ramp");
    EXPECT_EQ(RankPersistentData::CollectedKey("Brick Ramp", Type::TopScore), "TopScore_Rank_Level_Brick Ramp_Collected");
    wd::PreferenceStore::setCurrent(nullptr);
}

} // namespace wdtest
