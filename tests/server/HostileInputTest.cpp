// Hostile paths and ids, size bounds and request rates.
#include "ServerFixture.h"

namespace wd::cloud::test {

TEST_P(ServerTest, HostilePathsAndIdsAreRefused) {
    Device d = newDevice();
    std::string longSegment(200, 'a');
    std::string deep = "a/b/c/d/e/f/g/h/i/j";
    // The escapes cover a backslash, a zero byte, a line break, bytes that are not UTF-8, an
    // overlong form of "/", a leading space and an encoded "/". The plain ones cover dot segments,
    // an empty segment, a segment of 200 characters and a path ten segments deep.
    std::vector<std::string> paths = {"user/..",
                                      "user/.",
                                      "../user/x",
                                      "user//x",
                                      "user/x%5Cy",
                                      "user/x%00y",
                                      "user/x%0Ay",
                                      "user/%FF%FE",
                                      "user/%C0%AF",
                                      "user/%20x",
                                      "user/" + longSegment,
                                      deep,
                                      "user/x%2F..%2F..%2Fetc"};
    for (const std::string& path : paths) {
        auto a = call("GET", "/v1/documents/" + path);
        // Either status will do for a read: the path may be refused as malformed or simply lead to
        // nothing.
        EXPECT_TRUE(a.status == 400 || a.status == 404) << path << " -> " << a.status;
        // Sent with a valid token and an ordinary name, so that the path is what the refusal is
        // about.
        auto w = call("PUT", "/v1/documents/" + path, json{{"fields", {{"PlayerName", "Player x"}}}}, d.token);
        EXPECT_GE(w.status, 400) << path;
    }
    // Level ids must be fresh GUIDs, exactly as the game makes them.
    for (std::string id : {"00000000-0000-4000-8000-00000000000G", "AAAAAAAA-0000-4000-8000-000000000000", "short",
                           "00000000_0000_4000_8000_000000000000"}) {
        // In turn: a letter that is not hexadecimal, upper case, too short, and underscores for
        // hyphens. The record carries the same id as the path, so the two do not disagree.
        EXPECT_EQ(call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", levelRecord(id)}}, d.token).status, 400) << id;
    }
    // Quotes and SQL in ids and names are plain data.
    std::string sneaky = "x'%20OR%20'1'='1";
    EXPECT_EQ(call("GET", "/v1/documents/user/" + sneaky).status, 404);
    auto named = call("PATCH", "/v1/documents/user/" + d.id, json{{"fields", {{"PlayerName", "'; DROP TABLE levels"}}}}, d.token);
    EXPECT_EQ(named.status, 200);
    // The name has to come back unchanged, neither escaped nor cut, and the read itself shows that
    // the database still answers.
    EXPECT_EQ(call("GET", "/v1/documents/user/" + d.id).body["fields"]["PlayerName"], "'; DROP TABLE levels");
    // File paths follow the same rules: no way out of a level's folder.
    for (std::string path : {"level_editor/../x/level_data.lvl", "level_editor/%2E%2E/level_data.lvl", "/etc/passwd",
                             "level_editor//level_data.lvl"}) {
        EXPECT_GE(putFile(path, "x", "level/online_level", json::array(), d.token).status, 400) << path;
        EXPECT_GE(call("GET", "/files/" + path).status, 400) << path;
    }
    // Field names and values are checked too.
    for (json fields : {json{{"$where", 1}}, json{{"a.b", 1}}, json{{"", 1}}}) {
        // A name starting with "$", one containing a dot and an empty one are each refused.
        EXPECT_EQ(call("PATCH", "/v1/documents/user/" + d.id, json{{"fields", fields}}, d.token).status, 400) << fields.dump();
    }
    // Valid JSON of the wrong kind, a bare string; the request after it is cut off in the middle
    // and is not JSON at all. Both must end in 400.
    EXPECT_EQ(call("POST", "/v1/documents/user", json("not an object")).status, 400);
    httplib::Client raw("127.0.0.1", server_->port());
    auto broken = raw.Post("/v1/documents/user", "{\"fields\": {", "application/json");
    // A missing response would mean the connection broke, so this is checked before the status is
    // read.
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 400);
}

TEST_P(ServerTest, SizesAreBounded) {
    Device d = newDevice();
    // 307,200 bytes, enough to pass the limit on the whole body. The next two requests are far
    // smaller and meet the limits on single fields instead.
    std::string big(300 * 1024, 'x');
    httplib::Client raw("127.0.0.1", server_->port());
    auto body = raw.Post("/v1/documents/user", "{\"fields\":{\"PlayerName\":\"" + big + "\"}}", "application/json");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->status, 413);
    EXPECT_EQ(
        call("PATCH", "/v1/documents/user/" + d.id, json{{"fields", {{"PlayerName", std::string(300, 'n')}}}}, d.token).status,
        413);
    json feedback{{"Email", "a@b.c"}, {"Notes", std::string(9000, 'n')}};
    EXPECT_EQ(call("POST", "/v1/documents/feedback", json{{"fields", feedback}}).status, 413);

    std::string id = guid(9);
    // One byte over the limit is refused, and after pop_back() the same file at exactly the limit
    // is accepted, which pins the boundary from both sides.
    std::string file(FileService::kMaxFileBytes + 1, 'f');
    EXPECT_EQ(putFile("level_editor/" + id + "/level_data.lvl", file, "level/online_level", json::array(), d.token).status, 413);
    file.pop_back();
    EXPECT_EQ(putFile("level_editor/" + id + "/level_data.lvl", file, "level/online_level", json::array(), d.token).status, 200);
    json metadata = json::array();
    // Builds seventeen pairs, "k0" to "k16", each an array of key and value. The file is a single
    // byte, so its size cannot be the reason for the 400.
    for (int i = 0; i < 17; ++i) metadata.push_back({"k" + std::to_string(i), "v"});
    EXPECT_EQ(putFile("level_editor/" + id + "/level_image.png", "p", "image/png", metadata, d.token).status, 400);
}

TEST_P(ServerTest, RequestRatesAreBoundedPerToken) {
    ServerOptions o = options();
    o.tokenRate = 5;
    o.tokenBurst = 10;
    o.anonRate = 5;
    o.anonBurst = 10;
    // Options are handed over at start, so the server is replaced before any device registers with
    // it.
    server_.reset();
    startServer(o);
    Device a = newDevice();
    Device b = newDevice();
    int refused = 0;
    for (int i = 0; i < 30; ++i) {
        auto answer = call("GET", "/v1/documents/user/" + a.id, json(), a.token);
        if (answer.status != 429) continue;
        ++refused;
        EXPECT_TRUE(answer.headers.count("Date"));
        // Each refusal has to tell the client how long to wait.
        EXPECT_EQ(answer.headers.find("Retry-After")->second, "1");
    }
    // Of the 30 calls, the burst lets up to 10 through. Asking for 15 refusals and not 20 leaves
    // room for 5 more that the refill may admit while the loop runs.
    EXPECT_GE(refused, 15);
    // Another device still gets through: the limit is per token.
    EXPECT_EQ(call("GET", "/v1/documents/user/" + b.id, json(), b.token).status, 200);
}

} // namespace wd::cloud::test
