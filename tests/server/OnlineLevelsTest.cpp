// The online levels' lists and pop-up state over HTTP: keyset pages, the Bayesian best list, plays
// once per player a day, the search, the held coins' claim, reports and the operator's answers.
#include "ServerFixture.h"
#include "server/cloud/LevelIndex.h"
#include "server/cloud/Schema.h"
#include "server/cloud/SqliteConnection.h"

#include <set>
#include <thread>

namespace wd::cloud::test {

namespace {
// Drives a running server through its HTTP calls and compares the answers, once per database
// backend. Most tests sign up devices, upload levels through the fixture, change them with votes,
// plays or reports sent as PATCH or POST, and then read the lists back through the paging helper,
// so a change is checked where a player would see it. The server and database handles come from
// the base fixture. Two tests write rows straight into the database instead, one to get thousands
// of levels quickly and one to build an older schema before the server starts.
json vote(int stars) { return json{{"transforms", json::array({{{"op", "vote"}, {"value", stars}}})}}; }
json play() { return json{{"transforms", json::array({{{"op", "increment"}, {"field", "Popular"}, {"value", 1}}})}}; }
std::string levelPath(const std::string& id) { return "/v1/documents/level_editor/" + id; }

// Keeps the order of the page, since the tests compare whole sequences and not just membership.
std::vector<std::string> ids(const json& page) {
    std::vector<std::string> out;
    for (const auto& d : page["documents"]) out.push_back(d["id"]);
    return out;
}
} // namespace

// Adds uploading, list walking and the operator's token to the server fixture. Each test gets a
// fresh object, so ids made by upload start again at guid(1), and the tests use higher numbers
// such as guid(77) or guid(99) for levels that must not exist.
class OnlineLevelsTest : public ServerTest {
protected:
    // Uploads a level named `name` by `owner` and answers its id.
    std::string upload(const Device& owner, const std::string& name) {
        std::string id = guid(++made_);
        json record = levelRecord(id);
        record["LevelName"] = name;
        auto a = call("PUT", levelPath(id), json{{"fields", record}}, owner.token);
        // EXPECT and not ASSERT, because a function that returns a value can't use the ASSERT
        // macros; a failed upload is reported and the test goes on with the id.
        EXPECT_EQ(a.status, 200) << a.body.dump();
        return id;
    }
    // Every page of a list, following the cursors; fails on a page that repeats an entry.
    std::vector<std::string> walk(const std::string& query, int pageSize, const std::string& token = "") {
        // Starts without a cursor and then sends back each page's "next" unchanged until it is
        // null. It stops after 100 pages, so a cursor that never ends can't hang the test; a list
        // longer than 100 times pageSize would come back cut short.
        std::vector<std::string> all;
        std::string after;
        for (int page = 0; page < 100; ++page) {
            auto a = call("GET", "/v1/levels?" + query + "&limit=" + std::to_string(pageSize) + after, json(), token);
            EXPECT_EQ(a.status, 200) << a.body.dump();
            // A refused page has no documents or cursor to read, so the walk ends here with what
            // it has.
            if (a.status != 200) break;
            EXPECT_LE(int(a.body["documents"].size()), pageSize);
            for (auto& id : ids(a.body)) all.push_back(id);
            if (a.body["next"].is_null()) break;
            after = "&after=" + a.body["next"].get<std::string>();
        }
        // A set drops duplicates, so the sizes differ when two pages overlap and an id came twice.
        EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << query;
        return all;
    }
    // Reads the operator's token from the database folder, up to the first white space. If the
    // file can't be read the token stays empty.
    std::string admin() {
        std::string token;
        std::ifstream(db_->folder() + "/admin-token") >> token;
        return token;
    }
    int made_ = 0;
};

TEST_P(OnlineLevelsTest, ListsPageByCursorNewestBestRatedAndMostPlayed) {
    Device owner = newDevice();
    std::vector<std::string> levels;
    for (int i = 0; i < 17; ++i) levels.push_back(upload(owner, "Level " + std::to_string(i)));
    // Uploads run one after the other, so the reversed upload order is the expected newest-first
    // order.
    std::vector<std::string> newest(levels.rbegin(), levels.rend());
    // 17 levels make pages of 7, 7 and 3, then of 5, 5, 5 and 2, so the cursors fall at different
    // levels and both walks still have to give the same list.
    EXPECT_EQ(walk("list=new", 7), newest);
    EXPECT_EQ(walk("list=new", 5), newest);
    EXPECT_EQ(walk("list=mine", 7, owner.token), newest);
    // "mine" depends on who asks, so without a token it is refused and not answered with an empty
    // list.
    EXPECT_EQ(call("GET", "/v1/levels?list=mine").status, 401);

    // One vote of 5 moves a level less than four votes of 4: 20 votes of 3 stars weigh in.
    std::vector<Device> players;
    for (int i = 0; i < 4; ++i) players.push_back(newDevice());
    // The first player votes on both levels, which is allowed because a vote belongs to one player
    // and one level.
    ASSERT_EQ(call("PATCH", levelPath(levels[3]), vote(5), players[0].token).status, 200);
    for (auto& p : players) ASSERT_EQ(call("PATCH", levelPath(levels[9]), vote(4), p.token).status, 200);
    auto best = walk("list=best", 7);
    ASSERT_EQ(best.size(), 17u);
    EXPECT_EQ(best[0], levels[9]);
    EXPECT_EQ(best[1], levels[3]);
    auto top = call("GET", "/v1/levels?list=best&limit=2").body["documents"];
    // The weighing adds 20 votes worth 60 stars. Four votes of 4 give (60 + 16) / (20 + 4) =
    // 76/24, about 3.17; one vote of 5 gives (60 + 5) / (20 + 1) = 65/21, about 3.10. The plain
    // averages, 4 and 5, would put them the other way round.
    EXPECT_DOUBLE_EQ(top[0]["bayesianRate"].get<double>(), 76.0 / 24.0);
    // Counts only the players' own votes, without the 20 that are weighed in.
    EXPECT_EQ(top[0]["votes"], 4);
    EXPECT_DOUBLE_EQ(top[1]["bayesianRate"].get<double>(), 65.0 / 21.0);

    // Three different players are needed, as repeated plays by one player on the same day count
    // once.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(call("PATCH", levelPath(levels[12]), play(), players[i].token).status, 200);
    ASSERT_EQ(call("PATCH", levelPath(levels[1]), play(), players[0].token).status, 200);
    auto popular = walk("list=popular", 7);
    ASSERT_EQ(popular.size(), 17u);
    EXPECT_EQ(popular[0], levels[12]);
    EXPECT_EQ(popular[1], levels[1]);

    struct Bad {
        std::string query;
        int status;
    };
    // A limit of 0 or 51 is refused and not clamped. A cursor is a number, a dot and a level id:
    // the refused ones lack the id, lack the number, or carry quoted SQL in place of the id. The
    // last has the right shape and is accepted.
    for (const Bad& b : std::vector<Bad>{{"list=oldest", 400},
                                         {"list=new&limit=0", 400},
                                         {"list=new&limit=51", 400},
                                         {"list=new&after=12", 400},
                                         {"list=new&after=x." + guid(1), 400},
                                         {"list=new&after=1.'%20OR%201=1", 400},
                                         {"list=new&after=9." + guid(1), 200}})
        EXPECT_EQ(call("GET", "/v1/levels?" + b.query).status, b.status) << b.query;
}

TEST_P(OnlineLevelsTest, APlayCountsOncePerPlayerADay) {
    Device owner = newDevice();
    Device a = newDevice(), b = newDevice();
    std::string id = upload(owner, "Loop");
    // Repeated presses still answer 200 with the unchanged count, so a client needs no special
    // case for a play that didn't count.
    for (int press = 0; press < 3; ++press) {
        auto answer = call("PATCH", levelPath(id), play(), a.token);
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body["fields"]["Popular"], 1) << press;
    }
    EXPECT_EQ(call("PATCH", levelPath(id), play(), b.token).body["fields"]["Popular"], 2);
    // The popular list has to carry the same count as the document the PATCH answered with.
    EXPECT_EQ(call("GET", "/v1/levels?list=popular").body["documents"][0]["fields"]["Popular"], 2);
}

TEST_P(OnlineLevelsTest, SearchFindsEveryWordByItsStartInAnyCase) {
    Device owner = newDevice();
    std::string stairs = upload(owner, "Saw & Stairs!");
    std::string bigSaw = upload(owner, "BIG saw");
    std::string stairway = upload(owner, "stairway-to-TNT");
    upload(owner, "Loop");
    struct Case {
        std::string q;
        std::vector<std::string> found; // newest first
    };
    // Every word asked for must begin some word of the name, in any order: "tnt stairway" finds
    // "stairway-to-TNT", whose hyphens part its words, while "aw" finds nothing because it only
    // occurs inside "saw". Encoded quotes and SQL are just more text to search for. A query of
    // punctuation alone has no words and gives an empty list, not an error.
    std::vector<Case> cases = {
        {"saw", {bigSaw, stairs}},
        {"STA", {stairway, stairs}},
        {"saw%20sta", {stairs}},
        {"tnt%20stairway", {stairway}},
        {"aw", {}},
        {"%25%27%20OR%201%3D1", {}},
        {"!!!", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(walk("list=search&q=" + c.q, 7), c.found) << c.q;
    // Pages of one entry put a cursor after each hit. "Saw & Stairs!" has two words starting with
    // "s" and must still appear once.
    EXPECT_EQ(walk("list=search&q=s", 1), (std::vector<std::string>{stairway, bigSaw, stairs}));
    // A search without q is an error, unlike one whose q matches nothing, and a q of 161
    // characters is refused too.
    EXPECT_EQ(call("GET", "/v1/levels?list=search").status, 400);
    EXPECT_EQ(call("GET", "/v1/levels?list=search&q=" + std::string(161, 'a')).status, 400);
}

TEST_P(OnlineLevelsTest, ACommonWordIsFoundPageByPageAsARareOneIs) {
    // More names share "common" than the search sorts at once, so it reads the list newest first.
    constexpr int kCommon = 2100;
    // Writes in one transaction instead of thousands of uploads. These writes bypass the HTTP
    // handlers, so each level needs both its document and its index entry here for the lists to
    // find it.
    server_->database().transaction([&](SqlConnection& c) {
        for (int i = 0; i < kCommon; ++i) {
            std::string id = guid(1000 + i), name = "Common " + std::to_string(i % 10);
            json record = levelRecord(id);
            record["LevelName"] = name;
            DocumentStore::put(c, StoredDocument{"level_editor", id, record, "u1", 0}, nowMicros());
            // The last argument rises with i, so the level with the highest i comes first in the
            // newest-first order.
            LevelIndex::added(c, id, "u1", name, 1000000 + i);
        }
    });
    auto common = walk("list=search&q=COMMON", 50);
    ASSERT_EQ(common.size(), size_t(kCommon));
    EXPECT_EQ(common.front(), guid(1000 + kCommon - 1));
    EXPECT_EQ(common.back(), guid(1000));
    // The second word is the rarer one: names end in i % 10, so one in ten matches, 210 levels.
    // The newest has i = 2097, which is kCommon - 3.
    auto sevens = walk("list=search&q=common%207", 7);
    ASSERT_EQ(sevens.size(), size_t(kCommon / 10));
    EXPECT_EQ(sevens.front(), guid(1000 + kCommon - 3));
}

TEST_P(OnlineLevelsTest, LookupAnswersInTheOrderAskedAndMarksLevelsGone) {
    Device owner = newDevice();
    std::string kept = upload(owner, "Kept");
    std::string gone = upload(owner, "Gone");
    ASSERT_EQ(call("DELETE", levelPath(gone), json(), owner.token).status, 200);
    // Asks for a deleted level, a stored one and one that never existed, with the stored one in
    // the middle so that an answer grouped by outcome would fail.
    auto a = call("POST", "/v1/levels/lookup", json{{"ids", {gone, kept, guid(99)}}});
    ASSERT_EQ(a.status, 200) << a.body.dump();
    auto docs = a.body["documents"];
    ASSERT_EQ(docs.size(), 3u);
    // Compares the whole object: a level that is gone answers with its id and the flag and nothing
    // else.
    EXPECT_EQ(docs[0], (json{{"id", gone}, {"exists", false}}));
    EXPECT_EQ(docs[1]["fields"]["LevelName"], "Kept");
    EXPECT_EQ(docs[2]["exists"], false);
    EXPECT_EQ(call("POST", "/v1/levels/lookup", json{{"ids", {"../user"}}}).status, 400);
    EXPECT_EQ(call("POST", "/v1/levels/lookup", json{{"ids", json::array()}}).status, 400);
    // The limit is on the entries sent, not on distinct levels, as these 51 ids are all the same.
    EXPECT_EQ(call("POST", "/v1/levels/lookup", json{{"ids", std::vector<std::string>(51, kept)}}).status, 400);
}

TEST_P(OnlineLevelsTest, TheLevelShowsTheCallersVoteAndHoldsTheCoinsForADay) {
    Device owner = newDevice(), player = newDevice();
    std::string id = upload(owner, "Held");
    ASSERT_EQ(call("PATCH", levelPath(id), vote(2), player.token).status, 200);
    auto seen = call("GET", "/v1/levels/" + id, json(), player.token).body;
    // The vote shown is the caller's own, so the same level shows 2 to the player and 0, meaning
    // no vote, to the owner.
    EXPECT_EQ(seen["myVote"], 2);
    // Only the owner's view carries the claim.
    EXPECT_FALSE(seen.contains("claim"));
    auto own = call("GET", "/v1/levels/" + id, json(), owner.token).body;
    EXPECT_EQ(own["myVote"], 0);
    EXPECT_EQ(own["claim"]["claimed"], false);
    int64_t uploaded = own["fields"]["Time"]["$timestamp"]["seconds"];
    // The coins can be claimed 86,400 seconds after the upload time the server stored, not counted
    // from the device's clock.
    EXPECT_EQ(own["claim"]["claimableAt"]["$timestamp"]["seconds"], uploaded + 86400);

    // The refusals are told apart: 409 for the owner before the day is over, 403 for another
    // player, 401 without a token, 404 for an id with no level. Below, an id of the wrong form
    // gives 400.
    EXPECT_EQ(call("POST", "/v1/levels/" + id + "/claim", json(), owner.token).status, 409);
    EXPECT_EQ(call("POST", "/v1/levels/" + id + "/claim", json(), player.token).status, 403);
    EXPECT_EQ(call("POST", "/v1/levels/" + id + "/claim").status, 401);
    EXPECT_EQ(call("POST", "/v1/levels/" + guid(77) + "/claim", json(), owner.token).status, 404);
    EXPECT_EQ(call("GET", "/v1/levels/" + guid(77)).status, 404);
    EXPECT_EQ(call("GET", "/v1/levels/not-a-level").status, 400);
}

TEST_P(OnlineLevelsTest, TheHeldCoinsArePaidOnceHoweverOftenTheClaimIsPressed) {
    // With no hold time the claim is due as soon as the level is uploaded, so the test needn't
    // wait.
    restartWith([](ServerOptions& o) { o.coinHoldSeconds = 0; });
    Device owner = newDevice();
    std::string id = upload(owner, "Claimed");
    // Atomic because all eight threads add to them.
    std::atomic<int> paid{0}, answered{0};
    std::vector<std::thread> presses;
    for (int i = 0; i < 8; ++i)
        presses.emplace_back([&] {
            auto a = call("POST", "/v1/levels/" + id + "/claim", json(), owner.token);
            if (a.status == 200) ++answered;
            if (a.body.value("paid", false)) paid += a.body["coins"].get<int>();
        });
    for (auto& t : presses) t.join();
    // Every press gets 200, but the sum is that of a single payment: a second payout would show as
    // 20,000.
    EXPECT_EQ(answered, 8);
    EXPECT_EQ(paid, 10000);
    EXPECT_EQ(call("GET", "/v1/levels/" + id, json(), owner.token).body["claim"]["claimed"], true);
    // A later press is answered normally with nothing paid, so a client that lost the first answer
    // can ask again.
    EXPECT_EQ(call("POST", "/v1/levels/" + id + "/claim", json(), owner.token).body, (json{{"paid", false}, {"coins", 0}}));
}

TEST_P(OnlineLevelsTest, FivePlayersReportsHideALevelUntilTheOperatorLooks) {
    Device owner = newDevice();
    std::string id = upload(owner, "Rude Words");
    std::string other = upload(owner, "Rude Too");
    std::vector<Device> players;
    for (int i = 0; i < 7; ++i) players.push_back(newDevice());
    auto report = [&](const Device& d, const std::string& reason) {
        return call("POST", "/v1/levels/" + id + "/report", json{{"reason", reason}}, d.token);
    };
    // Owners can't report their own level, the reason must be one the server knows, and a report
    // needs a token.
    EXPECT_EQ(report(owner, "spam").status, 403);
    EXPECT_EQ(report(players[0], "boring").status, 400);
    EXPECT_EQ(call("POST", "/v1/levels/" + id + "/report", json{{"reason", "spam"}}).status, 401);
    // Players 0 and 2 say "spam", 1 and 3 "offensive". Four reporters are one short of hiding the
    // level.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(report(players[i], i % 2 ? "offensive" : "spam").body["hidden"], false) << i;
    // A player's second report changes its reason and counts no more.
    EXPECT_EQ(report(players[0], "offensive").body["hidden"], false);
    EXPECT_EQ(walk("list=search&q=rude", 7), (std::vector<std::string>{other, id}));

    // The fifth different player tips it over, and the answer to that same report already says so.
    EXPECT_EQ(report(players[4], "broken").body["hidden"], true);
    for (const char* list : {"list=new", "list=best", "list=popular", "list=search&q=rude"})
        EXPECT_EQ(walk(list, 7), std::vector<std::string>{other}) << list;
    // The owner still sees the hidden level, marked as hidden, and the document can still be read
    // by its id. The older query route leaves it out as the public lists do.
    EXPECT_EQ(walk("list=mine", 7, owner.token), (std::vector<std::string>{other, id}));
    auto mine = call("GET", "/v1/levels?list=mine", json(), owner.token).body["documents"];
    EXPECT_EQ(mine[0]["hidden"], false);
    EXPECT_EQ(mine[1]["hidden"], true);
    EXPECT_EQ(call("GET", levelPath(id)).status, 200);
    EXPECT_EQ(call("GET", "/v1/query/level_editor?orderBy=Time&limit=10").body["documents"].size(), 1u);

    // An ordinary player's token is no more use here than none: the answer is 401.
    EXPECT_EQ(call("GET", "/v1/admin/reports", json(), owner.token).status, 401);
    auto listed = call("GET", "/v1/admin/reports", json(), admin());
    ASSERT_EQ(listed.status, 200) << listed.body.dump();
    ASSERT_EQ(listed.body["levels"].size(), 1u);
    EXPECT_EQ(listed.body["levels"][0]["id"], id);
    EXPECT_EQ(listed.body["levels"][0]["hidden"], true);
    EXPECT_EQ(listed.body["levels"][0]["reports"], 5);
    // Player 0 moved from "spam" to "offensive", so the counts are 1 broken, 3 offensive and 1
    // spam, five in all.
    EXPECT_EQ(listed.body["levels"][0]["reasons"], (json{{"broken", 1}, {"offensive", 3}, {"spam", 1}}));

    EXPECT_EQ(call("POST", "/v1/admin/reports/" + id + "/restore", json(), owner.token).status, 401);
    EXPECT_EQ(call("POST", "/v1/admin/reports/" + id + "/restore", json(), admin()).body["restored"], true);
    EXPECT_EQ(walk("list=new", 7), (std::vector<std::string>{other, id}));
    EXPECT_EQ(call("GET", "/v1/admin/reports", json(), admin()).body["levels"].size(), 0u);
    // Reports the operator looked at count no more: two new ones leave the level listed.
    EXPECT_EQ(report(players[5], "spam").body["hidden"], false);
    // Player 0 may report again after the restore. Had the five earlier reports still counted, the
    // one before this would have been the sixth and hidden the level.
    EXPECT_EQ(report(players[0], "spam").body["hidden"], false);

    // Gives the level a file, so that the checks below can show that the operator's delete takes
    // the files along with the document.
    ASSERT_EQ(putFile("level_editor/" + other + "/level_image.png", "png", "image/png", json::array(), owner.token).status, 200);
    EXPECT_EQ(call("DELETE", "/v1/admin/levels/" + other, json(), players[0].token).status, 401);
    EXPECT_EQ(call("DELETE", "/v1/admin/levels/" + other, json(), admin()).body["deleted"], true);
    EXPECT_EQ(call("GET", levelPath(other)).status, 404);
    EXPECT_EQ(call("GET", "/files/level_editor/" + other + "/level_image.png").status, 404);
    // Even the owner can't put a level back under an id the operator deleted.
    EXPECT_EQ(call("PUT", levelPath(other), json{{"fields", levelRecord(other)}}, owner.token).status, 409);
}

TEST_P(OnlineLevelsTest, PlayerNamesAreTrimmedAndHaveThreeToTwentyCharacters) {
    Device d = newDevice();
    std::string user = "/v1/documents/user/" + d.id;
    struct Case {
        std::string name;
        int status;
        std::string stored;
    };
    // The length is taken after trimming and in characters, not bytes: the row of two-byte letters
    // is longer than 20 bytes and passes. Trimming also covers blanks outside ASCII, which leaves
    // "Al" too short. That literal is written in two pieces because the "A" would otherwise be
    // read as part of the hex escape before it.
    std::vector<Case> cases = {
        {"", 400, ""},
        {"     ", 400, ""},
        {"Al", 400, ""},
        {" \xC2\xA0"
         "Al\xE3\x80\x80 ",
         400, ""},
        {"  Ann  ", 200, "Ann"},
        {"Zo\xC3\xAB \xF0\x9F\x92\xA5", 200, "Zo\xC3\xAB \xF0\x9F\x92\xA5"},
        {std::string(20, 'n'), 200, std::string(20, 'n')},
        {std::string(21, 'n'), 400, ""},
        {"\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB", 200,
         "\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB"},
    };
    for (const Case& c : cases) {
        auto renamed = call("PATCH", user, json{{"fields", {{"PlayerName", c.name}}}}, d.token);
        EXPECT_EQ(renamed.status, c.status) << c.name;
        // Reads the name back, so that the trimmed form is checked as stored and not just as
        // answered.
        if (c.status == 200) EXPECT_EQ(call("GET", user).body["fields"]["PlayerName"], c.stored) << c.name;
    }
    auto refused = call("PATCH", user, json{{"fields", {{"PlayerName", "  "}}}}, d.token);
    // A name of blanks alone gets a message that says it is empty.
    EXPECT_NE(refused.body["error"].get<std::string>().find("empty"), std::string::npos);
    // The rule holds for every way to write a name: PATCH above, PUT here, and the sign-up by
    // POST, which also trims.
    EXPECT_EQ(call("PUT", user, json{{"fields", {{"PlayerName", "No"}}}}, d.token).status, 400);
    EXPECT_EQ(call("POST", "/v1/documents/user", json{{"fields", {{"PlayerName", " "}}}}).status, 400);
    auto created = call("POST", "/v1/documents/user", json{{"fields", {{"PlayerName", " Noname_7 "}}}});
    EXPECT_EQ(created.body["fields"]["PlayerName"], "Noname_7");
}

TEST_P(OnlineLevelsTest, ManyPlayersAtOnceLoseNoPlayAndNoVote) {
    Device owner = newDevice();
    std::string id = upload(owner, "Crowded");
    constexpr int kPlayers = 40;
    std::vector<Device> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(newDevice());
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // i is captured by value, since the loop changes it while the thread runs. A player's four
    // calls go in order within one thread, so the second vote does arrive last; only different
    // players race.
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back([&, i] {
            // Each plays twice and votes twice; the second vote is the one that counts.
            for (const json& body : {play(), vote(1 + i % 5), play(), vote(1 + (i + 2) % 5)})
                if (call("PATCH", levelPath(id), body, players[i].token).status != 200) ++failures;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    int64_t stars = 0;
    // The second votes run evenly through 1 to 5, eight times over, so stars is 8 * 15 = 120.
    for (int i = 0; i < kPlayers; ++i) stars += 1 + (i + 2) % 5;
    auto level = call("GET", "/v1/levels/" + id).body;
    EXPECT_EQ(level["fields"]["Popular"], kPlayers);
    // With the 20 votes weighed in, RateTime is 60 and the rate is (60 + 120) / 60 = 3. A lost
    // vote would show in both counts.
    EXPECT_EQ(level["fields"]["RateTime"], 20 + kPlayers);
    EXPECT_EQ(level["votes"], kPlayers);
    EXPECT_DOUBLE_EQ(level["bayesianRate"].get<double>(), double(60 + stars) / double(20 + kPlayers));
    // The document's own Rate is compared within a tolerance, while bayesianRate above must match
    // to double precision.
    EXPECT_NEAR(level["fields"]["Rate"].get<double>(), double(60 + stars) / double(20 + kPlayers), 1e-4);
}

TEST_P(OnlineLevelsTest, LevelsAnOlderServerStoredAreListedAndFoundAfterTheUpgrade) {
    // The server is stopped before the database under it is replaced. The new one is left without
    // a server until the old rows are in.
    server_.reset();
    db_ = std::make_unique<TestDatabase>(GetParam());
    std::string id = guid(40);
    {
        std::unique_ptr<SqlConnection> c;
        if (GetParam() == "postgres") c = std::make_unique<PostgresConnection>(db_->target());
        else c = std::make_unique<SqliteConnection>(db_->target());
        // Stops at schema version 4, so the rest of the migration is left to the server's start
        // below.
        Schema::migrate(*c, 4);
        json record = levelRecord(id);
        record["LevelName"] = "Old Quarry";
        record["Popular"] = 7;
        // Stores only the document and, below, a vote. No index entry is written, so the lists can
        // show this level only if the upgrade builds one from these rows.
        DocumentStore::put(*c, StoredDocument{"level_editor", id, record, "u1", 0}, nowMicros());
        c->query("INSERT INTO votes (level_id, user_id, rating) VALUES (?, 'u2', 5)", {id});
    }
    // The connection above closed with its block, so the server starts with no other connection
    // from this test open.
    startServer();
    // "quar" checks that the upgrade also made the words of the name searchable.
    for (const char* list : {"list=new", "list=best", "list=popular", "list=search&q=quar"}) {
        auto page = call("GET", std::string("/v1/levels?") + list).body["documents"];
        ASSERT_EQ(page.size(), 1u) << list;
        EXPECT_EQ(page[0]["id"], id);
        EXPECT_EQ(page[0]["votes"], 1);
        // The single old vote of 5 is counted as a new one would be: (60 + 5) / (20 + 1).
        EXPECT_DOUBLE_EQ(page[0]["bayesianRate"].get<double>(), 65.0 / 21.0);
    }
}

// Runs every test on both backends. The value reaches the tests as GetParam() and also ends each
// test's name, so a failure shows which backend it came from.
INSTANTIATE_TEST_SUITE_P(Backends, OnlineLevelsTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
