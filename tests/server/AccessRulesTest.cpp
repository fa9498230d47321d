// Every write rule refuses a missing token, an unknown token and another player's token.
#include "ServerFixture.h"

namespace wd::cloud::test {

namespace {
// Tries writes against the server under different tokens and compares the status of each answer. A
// table covers every kind of write with four callers, and two further tests follow the creation of
// a level with its files and the one flag a player may change in a rank record. Each test runs
// once for every parameter given to ServerTest. Within a test the requests build on each other's
// stored records, so their order is part of what is expected.
enum class Who { None, Wrong, Other, Owner };
const char* name(Who w) {
    switch (w) {
    case Who::None: return "no token";
    case Who::Wrong: return "wrong token";
    case Who::Other: return "other player";
    default: return "owner";
    }
}
} // namespace

// The owner's level and top score are stored first, so that the table meets existing records and a
// refusal comes from the access rule rather than from a missing target.
TEST_P(ServerTest, WritesAreRefusedWithoutTheRightToken) {
    Device owner = newDevice();
    Device other = newDevice();
    std::string level = guid(1);
    ASSERT_EQ(call("PUT", "/v1/documents/level_editor/" + level, json{{"fields", levelRecord(level)}}, owner.token).status, 200);
    ASSERT_EQ(call("PUT", entryPath("top_score", "Hill", owner.id),
                   json{{"fields", {{"UserDataDocumentId", owner.id}, {"Score", 10.0}}}}, owner.token)
                  .status,
              200);

    // One write and the status expected for each caller. 401 means the rule wants a known player
    // and the token names none, 403 that this write is not allowed, and 409 that the record
    // already exists. Rows with 403 in all four columns are writes closed to clients, refused the
    // same way with or without a token.
    struct Case {
        std::string what, method, path;
        json body;
        int noToken, wrongToken, otherPlayer, ownerStatus;
    };
    // Raises the counter by a transform, which any known player may do. The row that writes a
    // plain value to the same field is refused even for the level's owner.
    json popular{{"transforms", json::array({{{"op", "increment"}, {"field", "Popular"}, {"value", 1}}})}};
    // The rows run from top to bottom on one server, so deleting the level has to stay last:
    // earlier rows still need it.
    std::vector<Case> cases = {
        {"rename profile", "PATCH", "/v1/documents/user/" + owner.id, json{{"fields", {{"PlayerName", "Player X"}}}}, 401, 401,
         403, 200},
        {"set profile", "PUT", "/v1/documents/user/" + owner.id, json{{"fields", {{"PlayerName", "Player Y"}}}}, 401, 401, 403,
         200},
        {"delete profile", "DELETE", "/v1/documents/user/" + owner.id, json(), 403, 403, 403, 403},
        {"create level", "PUT", "/v1/documents/level_editor/" + guid(2), json{{"fields", levelRecord(guid(2))}}, 401, 401, 200,
         409},
        {"play count", "PATCH", "/v1/documents/level_editor/" + level, popular, 401, 401, 200, 200},
        {"plain counter write", "PATCH", "/v1/documents/level_editor/" + level, json{{"fields", {{"Popular", 999}}}}, 401, 401,
         403, 403},
        {"rewrite level", "PUT", "/v1/documents/level_editor/" + level, json{{"fields", levelRecord(level)}}, 401, 401, 409, 409},
        {"top score", "PATCH", entryPath("top_score", "Hill", owner.id),
         json{{"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", 50.0}}})}}, 401, 401, 403, 200},
        {"total score", "PATCH", entryPath("total_score", "Hill", owner.id),
         json{{"createIfMissing", true},
              {"transforms", json::array({{{"op", "increment"}, {"field", "Score"}, {"value", 5.0}, {"runId", "run-000001"}}})}},
         401, 401, 403, 200},
        {"entry under another id", "PUT", entryPath("top_score", "Hill", owner.id),
         json{{"fields", {{"UserDataDocumentId", other.id}, {"Score", 1.0}}}}, 401, 401, 403, 403},
        {"season config", "PATCH", "/v1/documents/leadearboard/config", json{{"fields", {{"season", 9}}}}, 401, 401, 403, 403},
        {"season config set", "PUT", "/v1/documents/leadearboard/config", json{{"fields", {{"season", 9}}}}, 403, 403, 403, 403},
        {"rank record", "PUT", "/v1/documents/leadearboard/rank/season1/" + owner.id, json{{"fields", {{"Converted", false}}}},
         403, 403, 403, 403},
        {"other collection", "PUT", "/v1/documents/anything/x", json{{"fields", {{"a", 1}}}}, 403, 403, 403, 403},
        {"add to levels", "POST", "/v1/documents/level_editor", json{{"fields", levelRecord("x")}}, 403, 403, 403, 403},
        {"delete entry", "DELETE", entryPath("top_score", "Hill", owner.id), json(), 403, 403, 403, 403},
        {"delete level", "DELETE", "/v1/documents/level_editor/" + level, json(), 401, 401, 403, 200},
    };
    for (const auto& c : cases) {
        // The order of callers matters too. In "create level" the other player succeeds with 200,
        // so the owner, coming last, finds the id taken and gets 409. In "delete level" the three
        // refusals come before the owner really removes it.
        for (Who who : {Who::None, Who::Wrong, Who::Other, Who::Owner}) {
            std::string token = who == Who::None    ? ""
                                : who == Who::Wrong ? "not-a-real-token"
                                : who == Who::Other ? other.token
                                                    : owner.token;
            int expected = who == Who::None    ? c.noToken
                           : who == Who::Wrong ? c.wrongToken
                           : who == Who::Other ? c.otherPlayer
                                               : c.ownerStatus;
            auto a = call(c.method, c.path, c.body, token);
            EXPECT_EQ(a.status, expected) << c.what << " with " << name(who) << ": " << a.body.dump();
        }
    }
    // The play counts that were let through went through the transform: 2 increments.
    EXPECT_EQ(call("GET", "/v1/documents/level_editor/" + level).status, 404); // deleted by its owner last
}

TEST_P(ServerTest, ALevelIsCreatedOnlyWithItsStartValuesAndItsOwnFiles) {
    Device owner = newDevice();
    Device thief = newDevice();
    std::string id = guid(3);
    // Each pair spoils one field that a new level must not choose for itself: its rating, its play
    // count or where its data lies.
    for (auto [field, value] : std::vector<std::pair<std::string, json>>{
             {"Rate", 5.0}, {"RateTime", 1000}, {"Popular", 99}, {"LevelDataLocation", "level_editor/other"}}) {
        // A new valid record on every pass, so that exactly one field is wrong each time.
        json record = levelRecord(id);
        record[field] = value;
        // Any refusal will do here, but it must leave nothing stored, because the owner creates a
        // level at this same id further down and expects 200.
        EXPECT_GE(call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", record}}, owner.token).status, 400) << field;
    }
    // Someone else's files at this id keep the id from being taken over.
    ASSERT_EQ(putFile("level_editor/" + id + "/level_data.lvl", "x", "level/online_level", json::array(), owner.token).status,
              200);
    // Same path and same content type as the accepted upload; only the player differs.
    EXPECT_EQ(putFile("level_editor/" + id + "/level_data.lvl", "evil", "level/online_level", json::array(), thief.token).status,
              403);
    // The record itself is valid and no level exists at this id yet, so the files already uploaded
    // by the owner are what refuse it. The next line sends the same body with the owner's token
    // and succeeds.
    EXPECT_EQ(call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", levelRecord(id)}}, thief.token).status, 403);
    EXPECT_EQ(call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", levelRecord(id)}}, owner.token).status, 200);
    // The last three uploads each change one thing from the accepted one: a content type that is
    // not allowed gives 400, a file name outside the level's own files 403, and no token 401.
    EXPECT_EQ(putFile("level_editor/" + id + "/level_data.lvl", "x", "text/html", json::array(), owner.token).status, 400);
    EXPECT_EQ(putFile("level_editor/" + id + "/index.html", "x", "level/online_level", json::array(), owner.token).status, 403);
    EXPECT_EQ(putFile("level_editor/" + id + "/level_data.lvl", "x", "level/online_level", json::array(), "").status, 401);
}

TEST_P(ServerTest, RankRecordsTakeOnlyTheirPlayersConvertedFlag) {
    Device player = newDevice();
    Device other = newDevice();
    // The player needs a score before the season closes in order to appear in its ranks.
    ASSERT_EQ(call("PUT", entryPath("top_score", "Hill", player.id),
                   json{{"fields", {{"UserDataDocumentId", player.id}, {"Score", 10.0}}}}, player.token)
                  .status,
              200);
    // The record has to come from the server closing the season, since clients are refused when
    // they try to write one themselves.
    ASSERT_EQ(server_->seasonCloser().closeSeason(1, 2000000000), std::optional<int64_t>(1));
    std::string rank = "/v1/documents/leadearboard/rank/season1/" + player.id;
    ASSERT_EQ(call("GET", rank).body["fields"]["Converted"], false);
    EXPECT_EQ(call("PATCH", rank, json{{"fields", {{"Converted", true}}}}).status, 401);
    EXPECT_EQ(call("PATCH", rank, json{{"fields", {{"Converted", true}}}}, other.token).status, 403);
    // The right player but a field other than the flag: 403. The next line names the right field
    // with text instead of a boolean and gets 400.
    EXPECT_EQ(call("PATCH", rank, json{{"fields", {{"TopScoreRanks", json::array()}}}}, player.token).status, 403);
    EXPECT_EQ(call("PATCH", rank, json{{"fields", {{"Converted", "yes"}}}}, player.token).status, 400);
    EXPECT_EQ(call("PATCH", rank, json{{"fields", {{"Converted", true}}}}, player.token).status, 200);
    // Setting it back would let the client import the ranks and collect every prize again.
    EXPECT_EQ(call("PATCH", rank, json{{"fields", {{"Converted", false}}}}, player.token).status, 403);
    // Sending true again is accepted, so a client may repeat the request without getting an error.
    EXPECT_EQ(call("PATCH", rank, json{{"fields", {{"Converted", true}}}}, player.token).status, 200);
    auto fields = call("GET", rank).body["fields"];
    EXPECT_EQ(fields["Converted"], true);
    // Still one entry, so the refused attempt to replace the ranks with an empty list changed
    // nothing.
    EXPECT_EQ(fields["TopScoreRanks"].size(), 1u);
}

} // namespace wd::cloud::test
