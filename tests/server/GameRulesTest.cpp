// The game's rules that a player's own client could bend: boards of levels that do not exist,
// plays and upload times, names with hidden characters, reused level ids, a season close that one
// player's data could stop, and the privacy of the server's files.
#include "ServerFixture.h"

#include "server/cloud/SeasonState.h"

#include <sys/stat.h>

#include <chrono>

namespace wd::cloud::test {

namespace {
// A request that raises Score to `score` if that is higher, and creates the entry if the player
// has none on that board yet.
json best(double score) {
    return json{{"createIfMissing", true},
                {"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", score}}})}};
}
// One increment per value, all in the same request: plays({1, 1}) is two transforms, not one
// increment by two.
json plays(std::initializer_list<int> values) {
    json t = json::array();
    for (int v : values) t.push_back({{"op", "increment"}, {"field", "Popular"}, {"value", v}});
    return json{{"transforms", t}};
}
} // namespace

TEST_P(ServerTest, ScoresGoOnlyToLevelsThatExist) {
    Device p = newDevice();
    Device owner = newDevice();
    std::string online = guid(5);
    // Gives the online level a document, which is what makes its board valid below. "Hill" and
    // "Double Stairs" are accepted without one.
    ASSERT_EQ(call("PUT", "/v1/documents/level_editor/" + online, json{{"fields", levelRecord(online)}}, owner.token).status,
              200);
    EXPECT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id), best(10), p.token).status, 200);
    EXPECT_EQ(call("PATCH", entryPath("total_score", "Double Stairs", p.id),
                   json{{"createIfMissing", true},
                        {"transforms",
                         json::array({{{"op", "increment"}, {"field", "Score"}, {"value", 5}, {"runId", "run-00000001"}}})}},
                   p.token)
                  .status,
              200);
    EXPECT_EQ(call("PATCH", entryPath("top_score", online, p.id), best(10), p.token).status, 200);
    // Names are matched exactly, so "hill" is an unknown level and gets 404, as does a well-formed
    // id without a document. "Hill " is refused earlier, as a malformed name, with 400.
    for (const std::string& made : std::vector<std::string>{"Made Up 1", "hill", guid(6), "Hill "})
        EXPECT_EQ(call("PATCH", entryPath("top_score", made, p.id), best(10), p.token).status, made == "Hill " ? 400 : 404)
            << made;
    // A plain PUT of the fields must meet the same check as a PATCH with transforms, or it would
    // be a way round it.
    EXPECT_EQ(call("PUT", entryPath("top_score", "Made Up 2", p.id), json{{"fields", {{"Score", 1.0}}}}, p.token).status, 404);
}

TEST_P(ServerTest, APlayCountsOncePerRequestAndTheUploadTimeIsTheServers) {
    Device owner = newDevice();
    Device player = newDevice();
    std::string id = guid(3);
    std::string path = "/v1/documents/level_editor/" + id;
    // Year 9999 would pin the level first in the newest list and free its held coins never (or at once).
    ASSERT_EQ(call("PUT", path, json{{"fields", levelRecord(id, 253402300000)}}, owner.token).status, 200);
    // Two ways to count more than one play in a request, one large step or several steps of one,
    // are both refused. The single step after them succeeds.
    EXPECT_EQ(call("PATCH", path, plays({100}), player.token).status, 400);
    EXPECT_EQ(call("PATCH", path, plays({1, 1}), player.token).status, 400);
    EXPECT_EQ(call("PATCH", path, plays({1}), player.token).status, 200);
    // Each vote would be valid alone; it is the pair in one request that is refused.
    json twoVotes{{"transforms", json::array({{{"op", "vote"}, {"value", 5}}, {{"op", "vote"}, {"value", 5}}})}};
    EXPECT_EQ(call("PATCH", path, twoVotes, player.token).status, 400);
    auto fields = call("GET", path).body["fields"];
    // Exactly one play, from the one accepted request. Had a refused request been applied even in
    // part, the count would be higher.
    EXPECT_EQ(fields["Popular"], 1);
    EXPECT_EQ(fields["RateTime"], 20);
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The stored time must be within a minute of now, although the owner sent 253402300000. The
    // margin covers a slow run.
    EXPECT_NEAR(double(fields["Time"]["$timestamp"]["seconds"].get<int64_t>()), double(now), 60.0);
}

TEST_P(ServerTest, HiddenCharactersAreRefusedOnBothBackends) {
    Device d = newDevice();
    std::string user = "/v1/documents/user/" + d.id;
    struct Case {
        const char* what;
        std::string name;
        int status;
    };
    // The first name is given its length, 7, because a plain literal would end at the zero byte.
    // The others are spelled as UTF-8 bytes; a \x escape swallows every hex digit after it, so the
    // letter that follows must not be one of a to f.
    std::vector<Case> cases = {
        {"U+0000", std::string("No\0body", 7), 400},
        {"bell", "Ding\x07", 400},
        {"new line", "Two\nLines", 400},
        {"C1 control", "Esc\xC2\x9B", 400},
        {"right-to-left override", "abc\xE2\x80\xAEgpj.exe", 400},
        {"isolate", "x\xE2\x81\xA6y", 400},
        {"accents and emoji", "Zo\xC3\xAB \xF0\x9F\x92\xA5", 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call("PATCH", user, json{{"fields", {{"PlayerName", c.name}}}}, d.token).status, c.status) << c.what;
    // Any stored text refuses U+0000 (PostgreSQL cannot hold it); longer texts may span lines.
    json feedback{{"Email", "a@b.c"}, {"Notes", std::string("line 1\nline 2\0", 14)}};
    EXPECT_EQ(call("POST", "/v1/documents/feedback", json{{"fields", feedback}}).status, 400);
    // The same text without the zero byte passes, which shows that the line break was not the
    // reason for the refusal.
    feedback["Notes"] = "line 1\nline 2";
    EXPECT_EQ(call("POST", "/v1/documents/feedback", json{{"fields", feedback}}).status, 200);
    std::string id = guid(4);
    json level = levelRecord(id);
    // Level names go through the same check for hidden characters as player names.
    level["LevelName"] = "Saw\xE2\x80\xAE";
    EXPECT_EQ(call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", level}}, d.token).status, 400);
    // The one accepted name reads back byte for byte, and none of the refused ones replaced it.
    EXPECT_EQ(call("GET", user).body["fields"]["PlayerName"], "Zo\xC3\xAB \xF0\x9F\x92\xA5");
}

TEST_P(ServerTest, ADeletedLevelsIdIsNeverUsedAgain) {
    Device owner = newDevice();
    Device other = newDevice();
    std::string id = guid(12);
    std::string path = "/v1/documents/level_editor/" + id;
    ASSERT_EQ(call("PUT", path, json{{"fields", levelRecord(id)}}, owner.token).status, 200);
    ASSERT_EQ(call("DELETE", path, json(), owner.token).body["deleted"], true);
    // Not even the former owner may take the id again, and 409 tells this apart from a malformed
    // id, which gets 400.
    EXPECT_EQ(call("PUT", path, json{{"fields", levelRecord(id)}}, other.token).status, 409);
    EXPECT_EQ(call("PUT", path, json{{"fields", levelRecord(id)}}, owner.token).status, 409);
    EXPECT_EQ(call("GET", path).status, 404);
}

TEST_P(ServerTest, OnePlayersManyBoardsCannotStopTheSeasonClose) {
    Device p = newDevice();
    Device q = newDevice();
    // One player on 1,200 boards (written straight into the database, as if over a long season).
    server_->database().transaction([&](SqlConnection& c) {
        // Writing through the store skips the request checks, so these boards need no level
        // documents. The player is alone on each of them and therefore first on all 1,200.
        for (int i = 0; i < 1200; ++i) {
            StoredDocument d{"leadearboard/data/season1/top_score/" + guid(1000 + i), p.id,
                             json{{"UserDataDocumentId", p.id}, {"Score", double(i)}}, p.id, i};
            DocumentStore::put(c, d, i);
        }
    });
    // On "Hill" the scores 10 and 5 put `q` first and `p` second, which gives `p` 1,201 ranks,
    // exactly one of them not a first place.
    ASSERT_EQ(call("PATCH", entryPath("top_score", "Hill", q.id), best(10), q.token).status, 200);
    ASSERT_EQ(call("PATCH", entryPath("top_score", "Hill", p.id), best(5), p.token).status, 200);
    ASSERT_EQ(server_->seasonCloser().closeSeason(1, 2000000000), std::optional<int64_t>(1));
    auto mine = call("GET", "/v1/documents/leadearboard/rank/season1/" + p.id).body["fields"];
    // The best 500 ranks are kept: first places all, so second on "Hill" is not among them.
    ASSERT_EQ(mine["TopScoreRanks"].size(), 500u);
    // If the 500 were picked by order of reading and not by rank, the second place could slip in.
    for (const auto& r : mine["TopScoreRanks"]) EXPECT_EQ(r["Top"], 1) << r.dump();
    auto theirs = call("GET", "/v1/documents/leadearboard/rank/season1/" + q.id).body["fields"];
    // The other player's result must be complete and exact, so the large one has not crowded it
    // out.
    EXPECT_EQ(theirs["TopScoreRanks"], json::parse(R"([{"LevelName":"Hill","Top":1,"Score":10.0}])"));
}

TEST_P(ServerTest, TheDataFolderAndDatabaseArePrivate) {
    // The file checks need a path on disk, which the SQLite target is.
    if (GetParam() != "sqlite") GTEST_SKIP() << "the database file exists on SQLite only";
    struct stat folder {
    }, file{};
    ASSERT_EQ(stat(db_->folder().c_str(), &folder), 0);
    ASSERT_EQ(stat(db_->target().c_str(), &file), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 lets the owner alone
    // enter the folder, 0600 lets the owner alone read and write the file.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

} // namespace wd::cloud::test
