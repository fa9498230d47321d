// A finished run's way to the level's two boards: once per run, the server keeping the maximum and
// the sum, 64-bit scores, a queue that outlives the game and an offline spell, and a season that
// closed before a kept run arrived.
#include "LeaderboardFixture.h"

#include "leaderboard/ScoreQueue.h"
#include "leaderboard/SeasonCalendar.h"
#include "server/cloud/SeasonCloser.h"

#include <map>

namespace wdtest {

using State = ScoreSubmission::State;

class ScoreSubmissionTest : public LeaderboardFixture {};

TEST_F(ScoreSubmissionTest, TheServerKeepsTheBestAndTheSumAndCountsARunOnce) {
    signUp();
    LeaderBoardManager* m = startGame();
    const int64_t big = 5'000'000'123; // past 32 bits, and whole
    struct Run {
        int64_t score;
        int64_t top, total;
    } runs[] = {{1200, 1200, 1200}, {800, 1200, 2000}, {1200, 1200, 3200}, {big, big, big + 3200}};
    std::map<std::string, std::vector<State>> watched;
    for (const Run& r : runs) {
        ScoreSubmission first = m->SubmitScore("Double Stairs", r.score);
        EXPECT_EQ(first.state, State::Queued);
        m->WatchSubmission(first.runId, [&, id = first.runId](const ScoreSubmission& s) { watched[id].push_back(s.state); });
        ScoreSubmission done = placed(m, first.runId);
        ASSERT_EQ(done.state, State::Placed) << done.note;
        EXPECT_EQ(done.position, "1");
        EXPECT_EQ(entry("top_score", "Double Stairs").get<int64_t>(), r.top);
        EXPECT_EQ(entry("total_score", "Double Stairs").get<int64_t>(), r.total);
        EXPECT_TRUE(entry("top_score", "Double Stairs").is_number_integer()) << "scores stay whole numbers";
        EXPECT_EQ(watched[first.runId], (std::vector<State>{State::Queued, State::Sending, State::Placed}));
        // Results that open after the score went up still learn where it stands.
        std::vector<State> late;
        m->WatchSubmission(first.runId, [&](const ScoreSubmission& s) { late.push_back(s.state); });
        EXPECT_EQ(late, std::vector<State>{State::Placed});
    }
    EXPECT_TRUE(ScoreQueue::all().empty());

    // The same run sent again (a retry after a lost answer) adds nothing.
    ScoreQueue::add({"retried-run-0001", "Double Stairs", 100, SeasonCalendar::now()});
    ScoreQueue::add({"retried-run-0001", "Double Stairs", 100, SeasonCalendar::now()});
    m->FlushQueue();
    ASSERT_TRUE(pumpUntil([] { return ScoreQueue::all().empty(); }));
    EXPECT_EQ(entry("total_score", "Double Stairs").get<int64_t>(), big + 3300);
}

TEST_F(ScoreSubmissionTest, OfflineRunsWaitAcrossARestartAndGoUpWhenTheCloudAnswers) {
    signUp();
    LeaderBoardManager* m = startGame();
    stopServer();
    ScoreSubmission a = m->SubmitScore("Brick Ramp", 700);
    ScoreSubmission b = m->SubmitScore("Brick Ramp", 900);
    m->FlushQueue();
    pumpUntil([&] { return m->Submission(a.runId)->note == "Waiting for the cloud"; }, 10);
    EXPECT_EQ(m->Submission(a.runId)->state, State::Queued) << "a failed write is not reported as done";
    EXPECT_EQ(ScoreQueue::all().size(), 2u);

    // The game closes and starts again on the same store; the server comes back.
    openStore();
    EXPECT_EQ(ScoreQueue::all().size(), 2u);
    m = startGame();
    startServer();
    m->FlushQueue();
    ASSERT_TRUE(pumpUntil([] { return ScoreQueue::all().empty(); }));
    EXPECT_EQ(entry("top_score", "Brick Ramp").get<int64_t>(), 900);
    EXPECT_EQ(entry("total_score", "Brick Ramp").get<int64_t>(), 1600);
    EXPECT_EQ(m->Submission(b.runId)->state, State::Placed);
}

TEST_F(ScoreSubmissionTest, ARunKeptPastItsSeasonsCloseIsDroppedWithANote) {
    signUp();
    LeaderBoardManager* m = startGame();
    // Kept offline: one run of this week, one of the week before, whose season has closed.
    ScoreQueue::add({"this-week-00001", "Brick Ramp", 500, SeasonCalendar::now()});
    ScoreQueue::add({"older-run-00001", "Brick Ramp", 600, SeasonCalendar::now() - 8 * 24 * 3600});
    ASSERT_EQ(server_->seasonCloser().closeSeason(1, SeasonCalendar::now()), std::optional<int64_t>(1));
    ScoreSubmission fresh = m->SubmitScore("Brick Ramp", 300);
    ASSERT_TRUE(pumpUntil([] { return ScoreQueue::all().empty(); }));
    // The runs of the current season count, on season 2's boards; the older one goes nowhere.
    EXPECT_EQ(entry("top_score", "Brick Ramp", 2).get<int64_t>(), 500);
    EXPECT_EQ(entry("total_score", "Brick Ramp", 2).get<int64_t>(), 800);
    EXPECT_EQ(m->Submission(fresh.runId)->state, State::Placed);
    EXPECT_EQ(m->Submission("older-run-00001")->state, State::Dropped);
    auto notes = LeaderBoardManager::TakeDroppedNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("season closed"), std::string::npos) << notes[0];
    EXPECT_TRUE(LeaderBoardManager::TakeDroppedNotes().empty()) << "a note is shown once";
    EXPECT_EQ(LeaderBoardManager::CurrentSeason(), 2) << "the season is the server's";
}

TEST_F(ScoreSubmissionTest, RunsWithoutAProfileWaitForIt) {
    LeaderBoardManager* m = startGame();
    ScoreSubmission s = m->SubmitScore("Brick Ramp", 400);
    EXPECT_EQ(s.note, "Waiting for your online profile");
    driver_.step(30);
    EXPECT_EQ(ScoreQueue::all().size(), 1u);
    signUp();
    m->FlushQueue();
    ASSERT_TRUE(pumpUntil([] { return ScoreQueue::all().empty(); }));
    EXPECT_EQ(entry("top_score", "Brick Ramp").get<int64_t>(), 400);
}

TEST(SeasonCalendarTest, TheSeasonEndsMondayMidnightUtcAndLocksFiveHours) {
    // 2027-01-04 is a Monday.
    const int64_t monday = 1'799'020'800; // 2027-01-04 00:00 UTC
    struct Case {
        int64_t at;
        int64_t reset;
        bool locked;
    } cases[] = {{monday, monday + SeasonCalendar::kWeek, true},
                 {monday + 2 * 3600, monday + SeasonCalendar::kWeek, true},
                 {monday + 5 * 3600, monday + SeasonCalendar::kWeek, false},
                 {monday - 1, monday, false},
                 {monday + 3 * 24 * 3600, monday + SeasonCalendar::kWeek, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SeasonCalendar::resetSeasonTime(c.at), c.reset) << c.at;
        EXPECT_EQ(SeasonCalendar::isLocked(c.at), c.locked) << c.at;
    }
}

} // namespace wdtest
