// Server-side transforms: the rating vote's arithmetic, and no lost update under concurrency.
#include "ServerFixture.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace wd::cloud::test {

namespace {
// Names no field, because one vote changes both the average in Rate and the count in RateTime.
json vote(int rating) { return json{{"transforms", json::array({{{"op", "vote"}, {"value", rating}}})}}; }
json plays(int n) { return json{{"transforms", json::array({{{"op", "increment"}, {"field", "Popular"}, {"value", n}}})}}; }
// The run id marks the submission, so sending the same one again adds nothing.
json addScore(double score, const std::string& run) {
    return json{{"createIfMissing", true},
                {"transforms", json::array({{{"op", "increment"}, {"field", "Score"}, {"value", score}, {"runId", run}}})}};
}
json bestScore(double score) {
    return json{{"createIfMissing", true},
                {"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", score}}})}};
}
} // namespace

TEST_P(ServerTest, VotesFollowTheGamesRatingArithmeticOnePlayerOnce) {
    Device owner = newDevice();
    Device p1 = newDevice();
    Device p2 = newDevice();
    std::string id = guid(1);
    std::string path = "/v1/documents/level_editor/" + id;
    ASSERT_EQ(call("PUT", path, json{{"fields", levelRecord(id)}}, owner.token).status, 200);

    auto first = call("PATCH", path, vote(5), p1.token);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(first.body["fields"]["RateTime"], 21);
    // One five-star vote on the starting record gives (5 + 60) / 21, about 3.095. The comparison
    // is exact, so the server has to calculate in single precision as written here and only then
    // widen the result.
    EXPECT_EQ(first.body["fields"]["Rate"].get<double>(), double((5.0f + 3.0f * 20.0f) / 21.0f));

    // Changing a vote replaces it, computed from the stored values, and counts no new rating.
    auto changed = call("PATCH", path, vote(1), p1.token);
    float r = float(first.body["fields"]["Rate"].get<double>());
    EXPECT_EQ(changed.body["fields"]["RateTime"], 21);
    // Takes the old 5 out of the sum and puts the 1 in: 65 - 4 is 61, over the same 21 ratings,
    // about 2.905.
    EXPECT_EQ(changed.body["fields"]["Rate"].get<double>(), double((1.0f - 5.0f + r * 21.0f) / 21.0f));
    EXPECT_NEAR(changed.body["fields"]["Rate"].get<double>(), 61.0 / 21.0, 1e-5);

    // Three stars keep a fresh average at 3.
    auto three = call("PATCH", path, vote(3), p2.token);
    EXPECT_EQ(three.body["fields"]["RateTime"], 22);
    // A second player adds 3 to the sum and 1 to the count: 64 / 22, about 2.909.
    EXPECT_NEAR(three.body["fields"]["Rate"].get<double>(), 64.0 / 22.0, 1e-5);

    // Ratings run from 1 to 5. The values just outside are refused, as is a play count of zero,
    // and a vote for a level that does not exist does not create it.
    for (int bad : {0, 6, -1}) EXPECT_EQ(call("PATCH", path, vote(bad), p1.token).status, 400) << bad;
    EXPECT_EQ(call("PATCH", path, plays(0), p1.token).status, 400);
    EXPECT_EQ(call("PATCH", "/v1/documents/level_editor/" + guid(2), vote(4), p1.token).status, 404);
}

TEST_P(ServerTest, ConcurrentTransformsLoseNothing) {
    // Two server processes in front of one database; players alternate between them.
    CloudServer second(options());
    std::string error;
    ASSERT_TRUE(second.start(&error)) << error;
    int ports[2] = {server_->port(), second.port()};
    Device owner = newDevice();
    std::string id = guid(5);
    std::string level = "/v1/documents/level_editor/" + id;
    ASSERT_EQ(call("PUT", level, json{{"fields", levelRecord(id)}}, owner.token).status, 200);

    constexpr int kPlayers = 12;
    constexpr int kRounds = 10;
    std::vector<Device> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(newDevice());
    // Each thread writes only its own element of these three, and they are read after the joins,
    // so they need no lock.
    std::vector<int> finalVote(kPlayers);
    std::vector<double> submitted(kPlayers, 0.0);
    std::vector<double> best(kPlayers, 0.0);
    std::atomic<int> failures{0};

    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            for (int k = 0; k < kRounds; ++k) {
                // Ratings go round from 1 to 5 as the rounds pass: player 0 starts with 1 and
                // ends, at k = 9, with 5.
                int rating = 1 + (i + k) % 5;
                // Whole numbers, so the sums are exact in a double and can be compared for
                // equality below. Player 0 submits 100 to 109: a total of 1045 and a best of 109.
                double score = 100.0 * (i + 1) + k;
                std::string run = "submission-" + std::to_string(i) + "-" + std::to_string(k);
                int port = ports[(i + k) % 2];
                // Hides the fixture's call() so that every request of this round goes to the
                // server chosen for it.
                auto call = [&](const std::string& method, const std::string& path, const json& body, const std::string& token) {
                    return callAt(port, method, path, body, token);
                };
                auto ok = [&](const Answer& a) {
                    // The counter only goes up for a bad answer, and only the first one is
                    // reported, so one fault does not flood the output from twelve threads.
                    if (a.status != 200 && failures++ == 0) ADD_FAILURE() << a.status << " " << a.body.dump();
                };
                ok(call("PATCH", level, plays(1), players[i].token));
                ok(call("PATCH", level, vote(rating), players[i].token));
                // Every submission is sent twice, as a client retrying after a lost answer would.
                for (int attempt = 0; attempt < 2; ++attempt)
                    ok(call("PATCH", entryPath("total_score", "Hill", players[i].id), addScore(score, run), players[i].token));
                ok(call("PATCH", entryPath("top_score", "Hill", players[i].id), bestScore(score), players[i].token));
                // A player's rounds run one after another, so the last value stored here is also
                // the last vote the servers received from that player.
                finalVote[i] = rating;
                submitted[i] += score;
                best[i] = std::max(best[i], score);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);

    auto fields = call("GET", level).body["fields"];
    // A player's plays of one day count once.
    EXPECT_EQ(fields["Popular"], kPlayers);
    // Ten votes by one player count as one rating, so twelve players raise the count from 20 to
    // 32.
    EXPECT_EQ(fields["RateTime"], 20 + kPlayers);
    // The starting sum is 20 ratings of 3.0; only each player's final vote is added to it. The
    // comparison allows a small difference because the stored average is rounded again on each of
    // the 120 votes.
    double sum = 60;
    for (int v : finalVote) sum += v;
    EXPECT_NEAR(fields["Rate"].get<double>(), sum / (20 + kPlayers), 1e-3);
    for (int i = 0; i < kPlayers; ++i) {
        // Every score was sent twice, so an exact total shows both that no concurrent update was
        // lost and that no resend was added.
        EXPECT_EQ(call("GET", entryPath("total_score", "Hill", players[i].id)).body["fields"]["Score"].get<double>(),
                  submitted[i])
            << i;
        EXPECT_EQ(call("GET", entryPath("top_score", "Hill", players[i].id)).body["fields"]["Score"].get<double>(), best[i]);
    }
}

TEST_P(ServerTest, ScoresGoOnlyToTheCurrentSeason) {
    Device p = newDevice();
    // Season 2 has not begun, so its board refuses scores with a conflict, the same answer an
    // ended season gives.
    EXPECT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id, 2), bestScore(5), p.token).status, 409);
    // The total board does not take a maximum, which works on the top-score board; totals change
    // only by increments that carry a run id.
    EXPECT_EQ(call("PATCH", entryPath("total_score", "Hill", p.id), bestScore(5), p.token).status, 403);
    EXPECT_EQ(call("PATCH", entryPath("total_score", "Hill", p.id),
                   json{{"createIfMissing", true},
                        {"transforms", json::array({{{"op", "increment"}, {"field", "Score"}, {"value", 1.0}}})}},
                   p.token)
                  .status,
              400); // no run id
    EXPECT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id), bestScore(-1), p.token).status, 400);
    EXPECT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id), json{{"transforms", json::array()}}, p.token).status,
              404); // an update without createIfMissing needs the entry
}

} // namespace wd::cloud::test

namespace wd::cloud::test {

TEST_P(ServerTest, RatingRenormalisationIsAnAdminStep) {
    Device owner = newDevice();
    std::string id = guid(8);
    std::string path = "/v1/documents/level_editor/" + id;
    ASSERT_EQ(call("PUT", path, json{{"fields", levelRecord(id)}}, owner.token).status, 200);
    // Plays count once per player a day, so three players make three plays.
    for (int player = 0; player < 3; ++player) ASSERT_EQ(call("PATCH", path, plays(1), newDevice().token).status, 200);
    // A valid device token is not an admin token, even when it belongs to the level's owner.
    EXPECT_EQ(call("POST", "/v1/admin/renormalise-ratings", json::object(), owner.token).status, 401);
    std::string admin;
    std::ifstream(db_->folder() + "/admin-token") >> admin;
    auto done = call("POST", "/v1/admin/renormalise-ratings", json::object(), admin);
    ASSERT_EQ(done.status, 200);
    // The database is new for this test and holds a single level, so exactly one record can
    // change.
    EXPECT_EQ(done.body["changed"], 1);
    // Three plays give 3 + 2 * 0.001, so 3.002. The comparison is made in single precision with a
    // small tolerance.
    EXPECT_FLOAT_EQ(float(call("GET", path).body["fields"]["Rate"].get<double>()), 3.0f + 2.0f * (3.0f / 3000.0f));
}

} // namespace wd::cloud::test
