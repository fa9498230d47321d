// Documents, queries, files and the Date header of the real server, on both backends.
#include "ServerFixture.h"

#include <chrono>

namespace wd::cloud::test {

// Takes the HTTP interface through its everyday use: a client writes profiles, levels, scores,
// files, feedback, settings and events, and the tests read them back or check that reading is
// refused. Writes go through call() with the token of the device that owns the data, while file
// contents are fetched with a plain httplib client. Most tests create their own devices and
// records first, since the later queries count on exactly those being there.
TEST_P(ServerTest, ProfilesAreCreatedWithATokenAndReadBack) {
    Device d = newDevice("Noname_42");
    EXPECT_EQ(d.id.size(), 20u);
    EXPECT_FALSE(d.token.empty());
    auto read = call("GET", "/v1/documents/user/" + d.id);
    ASSERT_EQ(read.status, 200);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ(read.body["fields"], (json{{"PlayerName", "Noname_42"}, {"CountryFlagId", "in"}}));
    EXPECT_EQ(read.body["path"], "user/" + d.id);
    // The token is handed out when the profile is created and must not show up when anybody reads
    // it, as this request without a token does.
    EXPECT_FALSE(read.body.contains("token"));

    // An empty name is refused and the stored one stays.
    auto rename = call("PATCH", "/v1/documents/user/" + d.id, json{{"fields", {{"PlayerName", ""}}}}, d.token);
    EXPECT_EQ(rename.status, 400) << rename.body.dump();
    EXPECT_EQ(call("GET", "/v1/documents/user/" + d.id).body["fields"]["PlayerName"], "Noname_42");
    EXPECT_EQ(call("GET", "/v1/documents/user/nobody").status, 404);
}

TEST_P(ServerTest, EveryAnswerCarriesADateHeader) {
    // The four paths cover a success, a missing document, an unknown route and a path with dots,
    // so answers produced at different stages must all carry the header.
    for (const char* path : {"/v1/ping", "/v1/documents/user/missing", "/no/such/route", "/v1/documents/a/../b"}) {
        auto a = call("GET", path);
        auto it = a.headers.find("Date");
        // The iterator is dereferenced on the next lines, so a missing header has to end the test
        // here.
        ASSERT_NE(it, a.headers.end()) << path;
        // The standard HTTP date has a fixed width, as in "Thu, 01 Jan 1970 00:00:00 GMT", which
        // is 29 characters.
        EXPECT_EQ(it->second.size(), 29u) << it->second;
        EXPECT_EQ(it->second.substr(it->second.size() - 4), " GMT");
    }
}

TEST_P(ServerTest, LevelsAreListedByEachOrderingFieldWithALimit) {
    Device owner = newDevice();
    // Plays and votes come from a second device, because they must be possible for players who do
    // not own the level.
    Device voter = newDevice();
    for (int i = 0; i < 5; ++i) {
        auto put =
            call("PUT", "/v1/documents/level_editor/" + guid(i), json{{"fields", levelRecord(guid(i), 1000 + i)}}, owner.token);
        ASSERT_EQ(put.status, 200) << put.body.dump();
    }
    // Level 1 is played three times, level 3 once; level 2 gets a five-star vote.
    for (int k = 0; k < 3; ++k)
        call("PATCH", "/v1/documents/level_editor/" + guid(1),
             json{{"transforms", json::array({{{"op", "increment"}, {"field", "Popular"}, {"value", 1}}})}}, voter.token);
    call("PATCH", "/v1/documents/level_editor/" + guid(3),
         json{{"transforms", json::array({{{"op", "increment"}, {"field", "Popular"}, {"value", 1}}})}}, voter.token);
    call("PATCH", "/v1/documents/level_editor/" + guid(2), json{{"transforms", json::array({{{"op", "vote"}, {"value", 5}}})}},
         voter.token);

    // Gives the ids in the order the server lists them, so each expectation below checks the
    // sorting and the limit together.
    auto ids = [&](const std::string& field, int limit) {
        auto a = call("GET", "/v1/query/level_editor?orderBy=" + field + "&limit=" + std::to_string(limit));
        EXPECT_EQ(a.status, 200) << a.body.dump();
        std::vector<std::string> out;
        for (auto& d : a.body["documents"]) out.push_back(d["id"]);
        return out;
    };
    // Levels were uploaded from 0 to 4, so newest first begins with 4, and the limit of three cuts
    // off 1 and 0.
    EXPECT_EQ(ids("Time", 3), (std::vector<std::string>{guid(4), guid(3), guid(2)}));
    // Level 1 has three plays and level 3 has one; the others have none and fall outside the
    // limit.
    EXPECT_EQ(ids("Popular", 2), (std::vector<std::string>{guid(1), guid(3)}));
    EXPECT_EQ(ids("Rate", 1), (std::vector<std::string>{guid(2)}));
    // A limit above the number of levels is no error: all five come back.
    EXPECT_EQ(ids("Time", 693).size(), 5u);
    // Only certain fields can order the list; LevelName exists in the record but is refused.
    EXPECT_EQ(call("GET", "/v1/query/level_editor?orderBy=LevelName&limit=3").status, 400);
    // The two numbers lie just outside the accepted range: 0 is too small and 1001 too large.
    // Neither is silently adjusted.
    EXPECT_EQ(call("GET", "/v1/query/level_editor?orderBy=Time&limit=0").status, 400);
    EXPECT_EQ(call("GET", "/v1/query/level_editor?orderBy=Time&limit=1001").status, 400);
    EXPECT_EQ(call("GET", "/v1/query/level_editor?orderBy=Time&limit=x").status, 400);

    auto level = call("GET", "/v1/documents/level_editor/" + guid(0)).body["fields"];
    EXPECT_EQ(level["LevelName"], "Saw & Stairs!");
    // The upload time is the server's, whatever the client sent.
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The record was sent with 1000 as its time, far from the present, so a value within a minute
    // of now can only have been set by the server.
    EXPECT_NEAR(double(level["Time"]["$timestamp"]["seconds"].get<int64_t>()), double(now), 60.0);
    EXPECT_EQ(level["RateTime"], 20);
}

TEST_P(ServerTest, LeaderboardBoardsOrderByScoreAndTiesGoToTheEarlierEntry) {
    std::vector<Device> players;
    for (int i = 0; i < 4; ++i) players.push_back(newDevice());
    double scores[] = {500, 900, 500, 100};
    for (int i = 0; i < 4; ++i) {
        // Scores are written as plain fields here and not as a transform, one request after
        // another, so player 0 holds 500 before player 2 does.
        auto a = call("PUT", entryPath("top_score", "Double Stairs", players[i].id),
                      json{{"fields", {{"UserDataDocumentId", players[i].id}, {"Score", scores[i]}}}}, players[i].token);
        ASSERT_EQ(a.status, 200) << a.body.dump();
    }
    // The space in the board's name has to be encoded in the URL. With a limit of three, the
    // player with 100 drops out.
    auto a = call("GET", "/v1/query/leadearboard/data/season1/top_score/Double%20Stairs?orderBy=Score&limit=3");
    ASSERT_EQ(a.status, 200);
    ASSERT_EQ(a.body["documents"].size(), 3u);
    EXPECT_EQ(a.body["documents"][0]["id"], players[1].id);
    EXPECT_EQ(a.body["documents"][1]["id"], players[0].id); // reached 500 before player 2
    EXPECT_EQ(a.body["documents"][2]["id"], players[2].id);
    EXPECT_EQ(a.body["documents"][0]["fields"]["UserDataDocumentId"], players[1].id);
    auto empty = call("GET", "/v1/query/leadearboard/data/season1/top_score/Nowhere?orderBy=Score&limit=10");
    EXPECT_EQ(empty.body["documents"].size(), 0u);
}

TEST_P(ServerTest, FilesKeepContentTypeAndMetadataAndGoWithTheirLevel) {
    Device owner = newDevice();
    std::string id = guid(7);
    // The length is given because the data begins with a zero byte; without it the string would
    // end there and be empty. The bytes are 0, 1, eleven characters of text and 255, fourteen in
    // all.
    std::string bytes("\x00\x01level bytes\xff", 14);
    // Each entry is a pair of name and value in an array. Without json::array the library would
    // turn the pairs into an object; as an array they keep their order, and the comparison below
    // depends on it.
    json metadata = json::array({{"LevelName", "Saw & Stairs!"}, {"Owner", "Noname 1"}, {"ID", id}});
    // The files are uploaded before the level's record exists, and the server must accept that
    // order.
    auto up = putFile("level_editor/" + id + "/level_data.lvl", bytes, "level/online_level", metadata, owner.token);
    ASSERT_EQ(up.status, 200) << up.body.dump();
    ASSERT_EQ(putFile("level_editor/" + id + "/level_image.png", "PNG", "image/png", metadata, owner.token).status, 200);
    ASSERT_EQ(call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", levelRecord(id)}}, owner.token).status, 200);

    auto info = call("GET", "/v1/file-info/level_editor/" + id + "/level_data.lvl");
    ASSERT_EQ(info.status, 200);
    EXPECT_EQ(info.body["contentType"], "level/online_level");
    EXPECT_EQ(info.body["metadata"], metadata);
    std::string url = info.body["url"];
    std::string prefix = "http://127.0.0.1:" + std::to_string(server_->port());
    // The prefix must be there before it is cut off below: the client already knows host and port
    // and wants only the path.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;

    httplib::Client client("127.0.0.1", server_->port());
    auto got = client.Get(url.substr(prefix.size()).c_str());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, bytes);
    EXPECT_EQ(got->get_header_value("Content-Type"), "level/online_level");
    EXPECT_EQ(client.Get(("/files/level_editor/" + id + "/level_image.png").c_str())->get_header_value("Content-Type"),
              "image/png");

    // Only the record is deleted by name; the checks that follow show that both of its files went
    // with it.
    auto del = call("DELETE", "/v1/documents/level_editor/" + id, json(), owner.token);
    ASSERT_EQ(del.status, 200);
    EXPECT_EQ(del.body["deleted"], true);
    EXPECT_EQ(client.Get(url.substr(prefix.size()).c_str())->status, 404);
    EXPECT_EQ(call("GET", "/v1/file-info/level_editor/" + id + "/level_image.png").status, 404);
    EXPECT_EQ(call("GET", "/v1/documents/level_editor/" + id).status, 404);
}

TEST_P(ServerTest, FeedbackIsAddedButNeverRead) {
    auto a = call("POST", "/v1/documents/feedback",
                  json{{"fields", {{"Email", "a@b.c"}, {"Notes", "Great"}, {"Time", {{"$timestamp", {{"seconds", 5}}}}}}}});
    ASSERT_EQ(a.status, 200) << a.body.dump();
    // The sender knows the id from the answer, yet even reading that one message is forbidden.
    EXPECT_EQ(call("GET", "/v1/documents/feedback/" + a.body["id"].get<std::string>()).status, 403);
    EXPECT_EQ(call("GET", "/v1/query/feedback?orderBy=Time&limit=10").status, 403);
    // One unknown field is enough to refuse the whole message, although Email is valid.
    EXPECT_EQ(call("POST", "/v1/documents/feedback", json{{"fields", {{"Email", "a@b.c"}, {"Spam", 1}}}}).status, 403);
}

TEST_P(ServerTest, RemoteSettingsAndAnalytics) {
    // Before anything is set the answer is an empty object, not null.
    EXPECT_EQ(call("GET", "/v1/settings").body["settings"], json::object());
    std::string adminToken = "admin-secret-for-test";
    // The credential file was created on first start; read it as an operator would.
    std::ifstream file(db_->folder() + "/admin-token");
    // Reading the line replaces the placeholder. If the file cannot be opened the placeholder
    // stays, and the admin request below fails.
    std::getline(file, adminToken);
    // A missing token and a wrong one are treated alike, with 401.
    EXPECT_EQ(call("PUT", "/v1/admin/settings", json{{"settings", {{"game_time_show_ad", "90"}}}}).status, 401);
    EXPECT_EQ(call("PUT", "/v1/admin/settings", json{{"settings", {{"game_time_show_ad", "90"}}}}, "wrong").status, 401);
    auto set = call("PUT", "/v1/admin/settings", json{{"settings", {{"game_time_show_ad", "90"}, {"rate_game_earn_coin", "1"}}}},
                    adminToken);
    ASSERT_EQ(set.status, 200) << set.body.dump();
    EXPECT_EQ(call("GET", "/v1/settings").body["settings"], (json{{"game_time_show_ad", "90"}, {"rate_game_earn_coin", "1"}}));

    auto events = call("POST", "/v1/analytics", json{{"events", json::array({{{"name", "level_load_007"}}})}});
    EXPECT_EQ(events.status, 200);
    EXPECT_EQ(events.body["accepted"], 1);
    // Event names are restricted: the spaces and semicolon in this one get the request refused.
    EXPECT_EQ(call("POST", "/v1/analytics", json{{"events", json::array({{{"name", "bad name; drop"}}})}}).status, 400);
}

// Runs each ServerTest case once per backend, including those the other files define, since they
// share this fixture; a second instantiation elsewhere would run them again. The lambda uses the
// backend's name as the ending of the test name, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
