// The season closer on a crafted week: schedule, ranking, a crash between its writes, two closers
// at once, and a server that starts after a season ended.
#include "ServerFixture.h"

#include "server/cloud/SeasonState.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace wd::cloud::test {

namespace {
constexpr int64_t kWednesday = 1709078400 + 86400; // 2024-02-28 00:00 UTC (2024-02-26 was a Monday)
constexpr int64_t kMonday = 1709510400;            // 2024-03-04 00:00 UTC

// A maximum keeps the larger of the stored and the sent score, so a worse run leaves the entry as
// it is. createIfMissing lets a player's first score create the entry.
json best(double score) {
    return json{{"createIfMissing", true},
                {"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", score}}})}};
}
// An increment is not repeatable by itself; the run id is what lets the server recognise a
// submission it has already added.
json add(double score, const std::string& run) {
    return json{{"createIfMissing", true},
                {"transforms", json::array({{{"op", "increment"}, {"field", "Score"}, {"value", score}, {"runId", run}}})}};
}
} // namespace

class SeasonTest : public ServerTest {
protected:
    // Season 1 started on this crafted week: it ends on Monday 2024-03-04 00:00 UTC.
    void craftWeek() {
        // Replaces the end the server gave season 1 when it started. The fixture switches the
        // season timer off, so this past date does not close the season by itself: tests pass
        // closeDue the time they want.
        server_->database().transaction([](SqlConnection& c) { SeasonState::setEndsAt(c, 1, kMonday); });
    }
    // Gives 0 when there is no current season, a number no test expects.
    int64_t season() {
        int64_t s = 0;
        server_->database().withConnection([&](SqlConnection& c) { s = SeasonState::current(c).value_or(0); });
        return s;
    }
    // Gives null when the player has no rank record, which is how the crash test tells that
    // nothing was left behind.
    json rank(const std::string& user, int s = 1) {
        auto a = call("GET", "/v1/documents/leadearboard/rank/season" + std::to_string(s) + "/" + user);
        return a.status == 200 ? a.body["fields"] : json();
    }
    // Three players on two levels; B and C tie on "Hill" top score, B reached it first.
    void playWeek() {
        a_ = newDevice("Player A");
        b_ = newDevice("Player B");
        c_ = newDevice("Player C");
        // A failed ASSERT returns from this lambda only, so playWeek goes on with the next
        // submission.
        auto submit = [&](const Device& d, const std::string& level, double score, const std::string& run) {
            ASSERT_EQ(call("PATCH", entryPath("top_score", level, d.id), best(score), d.token).status, 200);
            ASSERT_EQ(call("PATCH", entryPath("total_score", level, d.id), add(score, run), d.token).status, 200);
        };
        // Top scores on Hill end as B 500, C 500, A 300, and totals as C 700, B 500, A 300, so the
        // two boards put the players in a different order.
        submit(a_, "Hill", 300, "a-hill-0001");
        submit(b_, "Hill", 500, "b-hill-0001");
        submit(c_, "Hill", 500, "c-hill-0001");
        // Below C's best, so the top score stays 500, but it has a new run id and brings the total
        // to 700.
        submit(c_, "Hill", 200, "c-hill-0002");
        submit(a_, "Double Stairs", 50, "a-stairs-01");
    }
    Device a_, b_, c_;
};

TEST_P(SeasonTest, ClosesOnMondayAndRanksEveryBoard) {
    EXPECT_EQ(nextMondayUtc(kWednesday), kMonday);
    // Midnight on a Monday counts as the start of the new week, so the answer is seven days later
    // and not the same moment; one second earlier still gives that Monday.
    EXPECT_EQ(nextMondayUtc(kMonday), kMonday + 7 * 86400);
    EXPECT_EQ(nextMondayUtc(kMonday - 1), kMonday);
    craftWeek();
    playWeek();

    auto runIds = [&] {
        int64_t n = 0;
        server_->database().withConnection(
            [&](SqlConnection& c) { n = toInt(c.query("SELECT COUNT(*) FROM applied_runs")[0][0]); });
        return n;
    };
    // The end is inclusive: one second before it nothing closes, and at exactly kMonday the season
    // closes and its number is returned.
    EXPECT_EQ(server_->seasonCloser().closeDue(kMonday - 1), std::nullopt);
    EXPECT_EQ(season(), 1);
    // Only the total-score half of each submission carries a run id, so five submissions leave
    // five rows. Closing the season clears them.
    EXPECT_EQ(runIds(), 5);
    EXPECT_EQ(server_->seasonCloser().closeDue(kMonday), std::optional<int64_t>(1));
    EXPECT_EQ(runIds(), 0);
    EXPECT_EQ(season(), 2);
    // The season number clients read from the config document must move together with the stored
    // one.
    EXPECT_EQ(call("GET", "/v1/documents/leadearboard/config").body["fields"]["season"], 2);

    json ra = rank(a_.id), rb = rank(b_.id), rc = rank(c_.id);
    EXPECT_EQ(rb["UserDataDocumentId"], b_.id);
    EXPECT_EQ(rb["Converted"], false);
    EXPECT_EQ(rb["TopScoreRanks"], json::parse(R"([{"LevelName":"Hill","Top":1,"Score":500.0}])"));
    // Equal scores do not share a place: C has the same 500 as B but reached it later, so C is
    // second.
    EXPECT_EQ(rc["TopScoreRanks"], json::parse(R"([{"LevelName":"Hill","Top":2,"Score":500.0}])"));
    EXPECT_EQ(rc["TotalScoreRanks"], json::parse(R"([{"LevelName":"Hill","Top":1,"Score":700.0}])"));
    // Double Stairs comes before Hill although the fixture's options list Hill first. The check of
    // the total ranks below relies on this order when it takes index 1 for Hill.
    EXPECT_EQ(ra["TopScoreRanks"],
              json::parse(R"([{"LevelName":"Double Stairs","Top":1,"Score":50.0},{"LevelName":"Hill","Top":3,"Score":300.0}])"));
    EXPECT_EQ(ra["TotalScoreRanks"][1], json::parse(R"({"LevelName":"Hill","Top":3,"Score":300.0})"));

    // The ended season takes no more scores; the new one starts empty and ends a week later.
    EXPECT_EQ(call("PATCH", entryPath("top_score", "Hill", a_.id, 1), best(9999), a_.token).status, 409);
    EXPECT_EQ(call("PATCH", entryPath("top_score", "Hill", a_.id, 2), best(1), a_.token).status, 200);
    // An hour into the new week nothing is due, because season 2 got its own end a week after the
    // first.
    EXPECT_EQ(server_->seasonCloser().closeDue(kMonday + 3600), std::nullopt);
    int64_t ends = 0;
    server_->database().withConnection([&](SqlConnection& c) { ends = SeasonState::endsAt(c, 2).value_or(0); });
    EXPECT_EQ(ends, kMonday + 7 * 86400);
}

TEST_P(SeasonTest, ACrashBetweenWritesLeavesTheSeasonOpenAndTheRetryFinishesIt) {
    craftWeek();
    playWeek();
    // Makes the closer fail partway through writing the ranks. The records written before the
    // failure must vanish with it: A and B have none and season 1 is still current.
    server_->seasonCloser().failAfterRankWrites(2);
    EXPECT_THROW(server_->seasonCloser().closeDue(kMonday), StorageError);
    EXPECT_EQ(season(), 1);
    EXPECT_TRUE(rank(a_.id).is_null());
    EXPECT_TRUE(rank(b_.id).is_null());

    // Clears the injected failure, so the same closer can finish the season on its next call, a
    // minute late.
    server_->seasonCloser().failAfterRankWrites(std::nullopt);
    EXPECT_EQ(server_->seasonCloser().closeDue(kMonday + 60), std::optional<int64_t>(1));
    EXPECT_EQ(season(), 2);
    for (const Device* d : {&a_, &b_, &c_}) EXPECT_FALSE(rank(d->id).is_null());
    // Running again changes nothing.
    EXPECT_EQ(server_->seasonCloser().closeDue(kMonday + 120), std::nullopt);
    EXPECT_EQ(season(), 2);
}

TEST_P(SeasonTest, TwoClosersAtOnceCloseTheSeasonOnce) {
    craftWeek();
    playWeek();
    // Two server processes: separate connection pools and closers on the same database.
    auto otherDb = Database::open(db_->target(), 4);
    SeasonCloser mine(server_->database());
    SeasonCloser theirs(*otherDb);
    // Each thread writes one of these and they are read only after both joins, so they need no
    // lock.
    std::optional<int64_t> first, second;
    std::thread t1([&] { first = mine.closeDue(kMonday); });
    std::thread t2([&] { second = theirs.closeDue(kMonday); });
    t1.join();
    t2.join();
    // Exactly one closer reports the season. The other must return empty rather than throw, since
    // an exception leaving a thread would end the whole process.
    EXPECT_NE(first.has_value(), second.has_value());
    EXPECT_EQ(season(), 2);
    EXPECT_EQ(rank(b_.id)["TopScoreRanks"][0]["Top"], 1);

    // The admin command closes the season it names whatever the day; retried at once (a dozen
    // times), it closes nothing more.
    std::string admin;
    // The running server's admin token is read from the file in its data folder.
    std::ifstream(db_->folder() + "/admin-token") >> admin;
    // The season must be named. That is what makes a retry harmless: once season 2 is closed, a
    // repeated request for 2 no longer names the current season.
    EXPECT_EQ(call("POST", "/v1/admin/close-season", json::object(), admin).status, 400);
    std::vector<std::thread> retries;
    std::atomic<int> closedNow{0};
    for (int i = 0; i < 12; ++i)
        retries.emplace_back([&] {
            auto closed = call("POST", "/v1/admin/close-season", json{{"season", 2}}, admin);
            // Only the request that really closed the season answers with its number, so the count
            // must end at 1 however the twelve overlap.
            if (closed.status == 200 && closed.body["closed"] == 2) ++closedNow;
        });
    for (auto& t : retries) t.join();
    EXPECT_EQ(closedNow, 1);
    EXPECT_EQ(call("POST", "/v1/admin/close-season", json{{"season", 2}}, "wrong").status, 401);
    // Naming a season that is not the current one closes nothing and answers null, which is what
    // json() compares equal to.
    EXPECT_EQ(call("POST", "/v1/admin/close-season", json{{"season", 7}}, admin).body["closed"], json());
    EXPECT_EQ(season(), 3);
}

TEST_P(SeasonTest, AServerThatWasDownCatchesUpWhenItStarts) {
    playWeek();
    // Second 1000 is still in January 1970, so the season is long over by the time the server
    // starts again.
    server_->database().transaction([](SqlConnection& c) { SeasonState::setEndsAt(c, 1, 1000); });
    // The database belongs to db_ and outlives the server. With the timer off and no call to
    // closeDue, only the start itself can close the season.
    server_.reset();
    startServer();
    EXPECT_EQ(season(), 2);
    EXPECT_EQ(rank(b_.id)["TopScoreRanks"][0]["Score"], 500.0);
}

// Rank records are written a page of players at a time: every player gets one record with their
// place, whether the players fill pages exactly or spill into one more.
TEST_P(SeasonTest, EveryPlayerOfManyPagesGetsOneRankRecord) {
    craftWeek();
    for (int64_t players : {int64_t(499), int64_t(1000), int64_t(1201)}) {
        SCOPED_TRACE(players);
        // Each round closes one season, so the three counts run in seasons 1, 2 and 3, each with a
        // fresh board and fresh rank records.
        const int64_t s = season();
        const std::string board = "leadearboard/data/season" + std::to_string(s) + "/top_score/Hill";
        server_->database().transaction([&](SqlConnection& c) {
            // Writes the entries straight into the table instead of sending a request per player.
            // The query counts from 1 to players, and player "p" + i gets score i, so no two
            // scores tie.
            c.query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO documents (collection, id, data, owner, k_score, score_at, updated_at) "
                    "SELECT ?, 'p' || i, " +
                        std::string(c.dialect() == SqlDialect::Postgres ? "'{}'::jsonb" : "'{}'") + ", 'p' || i, i, i, i FROM n",
                    {players, board});
            // Closing the previous round gave this season an end a week later, so it is set back
            // for closeDue(kMonday) to find it due.
            SeasonState::setEndsAt(c, s, kMonday);
        });
        ASSERT_EQ(server_->seasonCloser().closeDue(kMonday), std::optional<int64_t>(s));
        int64_t records = 0;
        server_->database().withConnection([&](SqlConnection& c) {
            records = toInt(c.query("SELECT COUNT(*) FROM documents WHERE collection = ?",
                                    {"leadearboard/rank/season" + std::to_string(s)})[0][0]);
        });
        EXPECT_EQ(records, players);
        // Scores rise with i, so places run the other way: among 1201 players p1201 is first, p501
        // is 701st and p1 is last. With 499 players p500 and p501 do not exist and are skipped.
        for (int64_t i : {int64_t(1), int64_t(500), int64_t(501), players})
            if (i <= players)
                EXPECT_EQ(rank("p" + std::to_string(i), int(s))["TopScoreRanks"][0]["Top"], players + 1 - i) << "p" << i;
    }
}

TEST_P(SeasonTest, AServerWhoseClockRunsAheadClosesTheSeasonItsClockHasEnded) {
    playWeek();
    // A restart with unchanged options is the control: it shows that the later close comes from
    // the clock offset and not from restarting.
    restartWith([](ServerOptions&) {});
    EXPECT_EQ(season(), 1);
    // The next Monday is at most seven days away, so eight days ahead lies beyond it on whatever
    // day the test runs.
    constexpr int64_t kEightDays = 8 * 86400;
    restartWith([&](ServerOptions& o) { o.clockOffsetSeconds = kEightDays; });
    EXPECT_EQ(season(), 2);
    EXPECT_EQ(rank(b_.id)["TopScoreRanks"][0]["Score"], 500.0);
    const int64_t machine =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The server reports its shifted clock, not the machine's; the five seconds allow for the time
    // between the two readings.
    EXPECT_NEAR(double(call("GET", "/v1/ping").body["time"].get<int64_t>()), double(machine + kEightDays), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, SeasonTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
