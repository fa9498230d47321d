// A player's place on a board and the players around them, ties ranked by who reached the score
// first; scores kept whole through the transforms and the season close; each rank prize taken once.
#include "ServerFixture.h"

#include "server/cloud/SeasonCloser.h"

namespace wd::cloud::test {

namespace {
// Sends scores to the server as transforms and checks what is made of them: the order of a board,
// the exact stored number, and the rank record from which a prize is collected. The small builders
// here make the PATCH bodies; the tests send them with the token of the player concerned. Rank
// records are read only after the season has been closed, so scores have to be written first, then
// the season closed, and only then a prize claimed.
json best(json score) {
    return json{{"createIfMissing", true},
                {"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", score}}})}};
}
// Each run carries its own id; the test below adds two scores under different ids and expects both
// in the sum.
json add(json score, const std::string& run) {
    return json{{"createIfMissing", true},
                {"transforms", json::array({{{"op", "increment"}, {"field", "Score"}, {"value", score}, {"runId", run}}})}};
}
json collect(const std::string& board, const std::string& level, const std::string& claim, bool twice = false) {
    return json{{"transforms",
                 json::array({{{"op", "collect"}, {"board", board}, {"level", level}, {"claim", claim}, {"double", twice}}})}};
}
} // namespace

TEST_P(ServerTest, StandingGivesThePositionAndTheNeighboursInBoardOrder) {
    // Scores in the order they arrive; the two 500s tie and the earlier one ranks first.
    const int scores[] = {900, 500, 700, 500, 300, 100};
    std::vector<Device> players;
    for (int s : scores) {
        players.push_back(newDevice());
        // Entries are written one after another, each confirmed before the next, which is what
        // settles who reached 500 first.
        ASSERT_EQ(call("PATCH", entryPath("top_score", "Hill", players.back().id), best(s), players.back().token).status, 200);
    }
    const std::string board = "/v1/standing/leadearboard/data/season1/top_score/Hill";
    // Players are named by their index in scores, and both lists run from better to worse. The
    // board order is 0, 2, 1, 3, 4, 5. Player 3 asks for five on each side but gets only the three
    // above and two below that exist; around = 0 gives the position alone.
    struct Case {
        size_t player;
        int around;
        int64_t position;
        std::vector<size_t> above, below;
    } cases[] = {{0, 2, 1, {}, {2, 1}},        {2, 1, 2, {0}, {1}},   {1, 2, 3, {0, 2}, {3, 4}},
                 {3, 5, 4, {0, 2, 1}, {4, 5}}, {5, 2, 6, {3, 4}, {}}, {4, 0, 5, {}, {}}};
    for (const Case& c : cases) {
        auto a = call("GET", board + "?user=" + players[c.player].id + "&around=" + std::to_string(c.around));
        ASSERT_EQ(a.status, 200) << a.body.dump();
        EXPECT_EQ(a.body["position"], c.position) << c.player;
        EXPECT_EQ(a.body["entry"]["id"], players[c.player].id);
        // Sizes must match before the loop indexes into the answer, so a mismatch ends the test
        // here.
        ASSERT_EQ(a.body["above"].size(), c.above.size()) << c.player;
        for (size_t i = 0; i < c.above.size(); ++i) {
            EXPECT_EQ(a.body["above"][i]["id"], players[c.above[i]].id) << c.player << " above " << i;
            // With three above position 4, indexes 0, 1 and 2 give positions 1, 2 and 3.
            EXPECT_EQ(a.body["above"][i]["position"], c.position - int64_t(c.above.size() - i));
        }
        ASSERT_EQ(a.body["below"].size(), c.below.size()) << c.player;
        for (size_t i = 0; i < c.below.size(); ++i) {
            EXPECT_EQ(a.body["below"][i]["id"], players[c.below[i]].id) << c.player << " below " << i;
            // Below position 4 the positions go on with 5 and 6; tied players do not share one.
            EXPECT_EQ(a.body["below"][i]["position"], c.position + 1 + int64_t(i));
        }
    }
    // A player without an entry is an ordinary answer, 200 with nulls, and not a 404.
    Device absent = newDevice();
    auto none = call("GET", board + "?user=" + absent.id + "&around=5");
    EXPECT_EQ(none.status, 200);
    EXPECT_TRUE(none.body["entry"].is_null());
    EXPECT_TRUE(none.body["position"].is_null());
    EXPECT_EQ(call("GET", "/v1/standing/level_editor?user=" + absent.id).status, 400) << "only leaderboards";
    EXPECT_EQ(call("GET", board).status, 400) << "a player must be named";
    EXPECT_EQ(call("GET", board + "?user=" + absent.id + "&around=x").status, 400);
}

TEST_P(ServerTest, ScoresStayWholeSixtyFourBitNumbers) {
    Device p = newDevice();
    const int64_t big = 9'007'199'254'740'993; // 2^53 + 1: a double would round it
    ASSERT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id), best(big), p.token).status, 200);
    // The smaller value comes second and must not replace the larger. As doubles both would be
    // 2^53, so only whole-number handling gives back the odd one.
    ASSERT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id), best(big - 1), p.token).status, 200);
    auto top = call("GET", entryPath("top_score", "Hill", p.id)).body["fields"]["Score"];
    // The type is checked first because get<int64_t>() would quietly convert a floating-point
    // number.
    ASSERT_TRUE(top.is_number_integer()) << top;
    EXPECT_EQ(top.get<int64_t>(), big);
    // Each score is already beyond a signed 32-bit number, and their sum is beyond an unsigned
    // one.
    ASSERT_EQ(call("PATCH", entryPath("total_score", "Hill", p.id), add(int64_t(3'000'000'000), "run-one-0001"), p.token).status,
              200);
    ASSERT_EQ(call("PATCH", entryPath("total_score", "Hill", p.id), add(int64_t(3'000'000'001), "run-two-0001"), p.token).status,
              200);
    auto total = call("GET", entryPath("total_score", "Hill", p.id)).body["fields"]["Score"];
    ASSERT_TRUE(total.is_number_integer()) << total;
    EXPECT_EQ(total.get<int64_t>(), 6'000'000'001);
    // Closing the season must yield the value 1; an empty optional would fail the comparison and
    // end the test before the rank record is read.
    ASSERT_EQ(server_->seasonCloser().closeSeason(1, 2000000000), std::optional<int64_t>(1));
    auto ranks = call("GET", "/v1/documents/leadearboard/rank/season1/" + p.id).body["fields"];
    ASSERT_TRUE(ranks["TotalScoreRanks"][0]["Score"].is_number_integer()) << ranks.dump();
    EXPECT_EQ(ranks["TotalScoreRanks"][0]["Score"].get<int64_t>(), 6'000'000'001);
}

TEST_P(ServerTest, ARankPrizeIsTakenOnceByOneClaim) {
    Device p = newDevice();
    Device other = newDevice();
    ASSERT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id), best(10), p.token).status, 200);
    ASSERT_EQ(server_->seasonCloser().closeSeason(1, 2000000000), std::optional<int64_t>(1));
    const std::string rank = "/v1/documents/leadearboard/rank/season1/" + p.id;

    auto first = call("PATCH", rank, collect("TopScore", "Hill", "claim-first-1", true), p.token);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    // The same claim again and a different one are both answered with 200 and the entry already
    // there. Neither asks for the double, yet Double stays true, so a repeat does not rewrite the
    // first collection.
    for (const char* claim : {"claim-first-1", "claim-second"}) {
        auto again = call("PATCH", rank, collect("TopScore", "Hill", claim), p.token);
        ASSERT_EQ(again.status, 200);
        ASSERT_EQ(again.body["fields"]["Collected"].size(), 1u) << claim;
        EXPECT_EQ(again.body["fields"]["Collected"][0]["Claim"], "claim-first-1") << "the first claim keeps it";
        EXPECT_EQ(again.body["fields"]["Collected"][0]["Double"], true);
    }
    // The status tells the reasons apart: 404 where the player holds no rank, 403 for another
    // player's record or for writing Collected directly, 400 for a claim that is too short or an
    // unknown board name.
    struct Refused {
        json body;
        std::string token;
        int status;
    } refused[] = {{collect("TotalScore", "Hill", "claim-total-1"), p.token, 404}, // holds no rank there
                   {collect("TopScore", "Nowhere", "claim-where-1"), p.token, 404},
                   {collect("TopScore", "Hill", "claim-other-1"), other.token, 403},
                   {collect("TopScore", "Hill", "short"), p.token, 400},
                   {collect("Best", "Hill", "claim-board-1"), p.token, 400},
                   {json{{"fields", {{"Collected", json::array()}}}}, p.token, 403}};
    for (const auto& r : refused) EXPECT_EQ(call("PATCH", rank, r.body, r.token).status, r.status) << r.body.dump();
    // None of the refused requests may have left a trace in the record.
    EXPECT_EQ(call("GET", rank).body["fields"]["Collected"].size(), 1u);
}

} // namespace wd::cloud::test
