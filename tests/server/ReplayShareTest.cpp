// Shared replays in the file store, on both backends: the server gives a replay its code, anyone
// downloads it by that code, and only the device that shared it replaces, completes or deletes it;
// oversize files, unknown codes and other players' requests are refused and store nothing.
#include "RawHttp.h"
#include "ServerFixture.h"
#include "server/cloud/ReplayFolder.h"

namespace wd::cloud::test {

namespace {
// The content types the server expects per file: the refusal table below shows replay.rpl sent
// with the summary type is answered with 400.
const std::string kReplayType = "replay/rpl";
const std::string kSummaryType = "replay/add";
} // namespace

// Replay files travel as raw bytes with their own content type, so these helpers stand beside the
// fixture's call(), which only sends JSON.
class ReplayShareTest : public ServerTest {
protected:
    // Anything other than POST goes out as PUT. An empty token sends no Authorization header at
    // all, which is how the "no token" case is made. If the connection fails the status stays 0,
    // so a comparison with a real HTTP status fails instead of crashing; a reply that is not JSON
    // becomes a discarded value, since parsing is told not to throw.
    Answer send(const std::string& method, const std::string& target, const std::string& bytes, const std::string& type,
                const std::string& token) {
        httplib::Client client("127.0.0.1", server_->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto r = method == "POST" ? client.Post(target.c_str(), headers, bytes, type.c_str())
                                  : client.Put(target.c_str(), headers, bytes, type.c_str());
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.body = json::parse(r->body, nullptr, false);
        return a;
    }
    Answer share(const std::string& bytes, const std::string& token) {
        return send("POST", "/v1/replays", bytes, kReplayType, token);
    }
    // With no type given, the file name decides it: replay.add gets the summary type and every
    // other name the replay type. Pass a type to send a deliberate mismatch.
    Answer putIn(const std::string& code, const std::string& file, const std::string& bytes, const std::string& token,
                 const std::string& type = "") {
        return send("PUT", "/v1/files/replays/" + code + "/" + file, bytes,
                    type.empty() ? (file == "replay.add" ? kSummaryType : kReplayType) : type, token);
    }
    // The file's bytes, or "HTTP <status>".
    std::string download(const std::string& code, const std::string& file) {
        httplib::Client client("127.0.0.1", server_->port());
        // No token is sent, so a 200 here shows that the code alone is enough to download. Note
        // the path has no /v1 prefix, unlike the upload path.
        auto r = client.Get(("/files/replays/" + code + "/" + file).c_str());
        return r && r->status == 200 ? r->body : "HTTP " + (r ? std::to_string(r->status) : std::string("failed"));
    }
    // Counts the pieces of all files in this test's database, not of one share, so compare it with
    // a count taken earlier in the same test.
    int64_t storedPieces() {
        int64_t n = 0;
        server_->database().withConnection(
            [&](SqlConnection& c) { n = toInt(c.query("SELECT COUNT(*) FROM file_pieces")[0][0]); });
        return n;
    }
};

TEST_P(ReplayShareTest, ASharedReplayGetsAShortCodeThatAnyoneOpens) {
    Device owner = newDevice("Sharer");
    Answer shared = share("replay bytes", owner.token);
    ASSERT_EQ(shared.status, 200) << shared.body.dump();
    std::string code = shared.body.value("code", "");
    EXPECT_TRUE(ReplayFolder::isCode(code)) << code;
    EXPECT_EQ(shared.body["path"], "replays/" + code + "/replay.rpl");
    ASSERT_EQ(putIn(code, "replay.add", "summary bytes", owner.token).status, 200);

    EXPECT_EQ(download(code, "replay.rpl"), "replay bytes");
    EXPECT_EQ(download(code, "replay.add"), "summary bytes");
    // The owner may replace it; a second share is a second code.
    ASSERT_EQ(putIn(code, "replay.rpl", "better replay", owner.token).status, 200);
    EXPECT_EQ(download(code, "replay.rpl"), "better replay");
    std::string second = share("another run", owner.token).body.value("code", "");
    EXPECT_NE(second, code);
    // The summary belongs to the first code, not to the owner, so the second share starts without
    // one.
    EXPECT_EQ(download(second, "replay.add"), "HTTP 404");

    ASSERT_EQ(call("DELETE", "/v1/replays/" + code, json(), owner.token).status, 200);
    EXPECT_EQ(download(code, "replay.rpl"), "HTTP 404");
    EXPECT_EQ(download(code, "replay.add"), "HTTP 404");
    // Deleting the first share takes both of its files but must leave the same owner's other share
    // alone.
    EXPECT_EQ(download(second, "replay.rpl"), "another run");
}

TEST_P(ReplayShareTest, OnlyTheSharerChangesAShareAndUnknownCodesAreNotFound) {
    Device owner = newDevice("Sharer");
    Device other = newDevice("Other");
    std::string code = share("replay bytes", owner.token).body.value("code", "");
    ASSERT_FALSE(code.empty());
    // A well-formed code that no share here was given, so its 404 answers come from the lookup and
    // not from the code's shape.
    std::string unknown = ReplayFolder::newCode();

    // The request is kept as a function so that it is sent in the loop below, not while the table
    // is being built.
    struct Case {
        const char* name;
        std::function<Answer()> request;
        int status;
    };
    // A missing or unknown token gives 401, another device's share 403, and an unknown or
    // malformed code 404. The owner gets 403 too for a file name that is not part of a replay, and
    // 400 when the content type does not fit the file.
    std::vector<Case> cases = {
        {"no token", [&] { return share("x", ""); }, 401},
        {"unknown token", [&] { return share("x", "not-a-token"); }, 401},
        {"another's replay", [&] { return putIn(code, "replay.rpl", "mine now", other.token); }, 403},
        {"another's summary", [&] { return putIn(code, "replay.add", "mine now", other.token); }, 403},
        {"another deletes", [&] { return call("DELETE", "/v1/replays/" + code, json(), other.token); }, 403},
        {"summary of no replay", [&] { return putIn(unknown, "replay.add", "x", other.token); }, 404},
        {"delete unknown", [&] { return call("DELETE", "/v1/replays/" + unknown, json(), owner.token); }, 404},
        {"not a code", [&] { return putIn("abc", "replay.rpl", "x", owner.token); }, 404},
        {"lower-case code", [&] { return call("DELETE", "/v1/replays/" + std::string(8, 'a'), json(), owner.token); }, 404},
        {"other file", [&] { return putIn(code, "level_data.lvl", "x", owner.token, kReplayType); }, 403},
        {"wrong type", [&] { return putIn(code, "replay.rpl", "x", owner.token, "image/png"); }, 400},
        {"summary type for replay", [&] { return putIn(code, "replay.rpl", "x", owner.token, kSummaryType); }, 400},
    };
    for (const Case& c : cases) {
        Answer a = c.request();
        EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body.dump();
    }
    // The refused writes and deletes must have changed nothing: the first bytes are still there,
    // and no summary was stored by the attempts above.
    EXPECT_EQ(download(code, "replay.rpl"), "replay bytes");
    EXPECT_EQ(download(code, "replay.add"), "HTTP 404");
    EXPECT_EQ(download(unknown, "replay.rpl"), "HTTP 404");
}

TEST_P(ReplayShareTest, OversizeFilesAreRefusedAndLeaveNothing) {
    Device owner = newDevice("Sharer");
    std::string code = share("replay bytes", owner.token).body.value("code", "");
    // Taken after the first share, so the baseline already includes that replay's pieces.
    int64_t before = storedPieces();

    // One byte over each limit, which together with the exact-size upload further down pins the
    // summary boundary from both sides.
    EXPECT_EQ(share(std::string(ReplayFolder::kMaxReplayBytes + 1, 'r'), owner.token).status, 413);
    EXPECT_EQ(putIn(code, "replay.add", std::string(ReplayFolder::kMaxSummaryBytes + 1, 's'), owner.token).status, 413);
    // Chunked, its length never announced: cut off once past the limit.
    std::string body;
    std::string chunk(256 * 1024, 'c');
    char size[32];
    // A chunk starts with its length in hexadecimal: 256 * 1024 is 262144, so each one is headed
    // by 40000.
    snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    // The condition is "less than or equal", so the chunks add up to the first multiple of 256 KiB
    // above the limit, even when the limit is itself such a multiple.
    for (uint64_t sent = 0; sent <= ReplayFolder::kMaxReplayBytes; sent += chunk.size()) body += size + chunk + "\r\n";
    // The zero-length chunk ends the body properly, so its size is the only thing wrong with it.
    body += "0\r\n\r\n";
    RawHttp raw(server_->port());
    // The owner's token and the right content type are used, which leaves the size as the only
    // ground for refusal.
    raw.send(head("PUT", "/v1/files/replays/" + code + "/replay.rpl",
                  "Authorization: Bearer " + owner.token + "\r\nContent-Type: replay/rpl\r\nTransfer-Encoding: chunked\r\n") +
             body);
    EXPECT_EQ(raw.status(), 413) << raw.received();

    // Exactly at the limit is fine.
    EXPECT_EQ(putIn(code, "replay.add", std::string(ReplayFolder::kMaxSummaryBytes, 's'), owner.token).status, 200);
    EXPECT_EQ(download(code, "replay.rpl"), "replay bytes");
    // Looks again every 10 ms for about a second, so that clean-up which finishes after the answer
    // was sent does not fail the test.
    for (int i = 0; i < 100 && storedPieces() != before + 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The single extra piece is the summary accepted just above; the three refused uploads must
    // add none.
    EXPECT_EQ(storedPieces(), before + 1);
}

// Runs each test of the suite once per backend. The parameter also becomes the end of the test's
// name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ReplayShareTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
