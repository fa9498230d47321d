// File uploads stream into the database while they arrive, on both backends: a full-size file is
// handed to the store one piece at a time, and an upload that does not arrive whole leaves no half
// file, no stray pieces and the previous file as it was.
#include "RawHttp.h"
#include "ServerFixture.h"

#include <thread>

namespace wd::cloud::test {

using namespace std::chrono_literals;

namespace {
// Content depends on nothing but `size` and `seed`, so a test can rebuild what it sent and compare
// byte for byte. Different seeds stand for different files.
std::string fileBytes(size_t size, int seed) {
    std::string bytes(size, '\0');
    // Each byte is the low eight bits of the shifted sum. At i = 38, seed 1 gives (4978 + 7) >> 7
    // = 38 and seed 2 gives (4978 + 14) >> 7 = 39, while at i = 0 both give 0: two seeds differ at
    // some positions, not at all of them.
    for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 131 + size_t(seed) * 7) >> 7);
    return bytes;
}

// Writes the body in HTTP's chunked coding: a hexadecimal size line, that many bytes, a line
// break. 1,000,000 bytes in chunks of 70,000 make fourteen chunks headed "11170" and a last one of
// 20,000 headed "4e20". `chunk` must be above zero, or the loop would not advance.
std::string chunked(const std::string& bytes, size_t chunk) {
    std::string body;
    char size[32];
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        std::string part = bytes.substr(at, chunk);
        snprintf(size, sizeof size, "%zx\r\n", part.size());
        body += size + part + "\r\n";
    }
    // The zero-size chunk tells the receiver that the body is complete. Empty input yields this
    // alone.
    return body + "0\r\n\r\n";
}
} // namespace

class UploadTest : public ServerTest {
protected:
    // Reads the first column of the first row, so the statement must return a row even when
    // nothing matches, as COUNT(*) does. It goes through the running server's database, so
    // `server_` must be set.
    int64_t count(const std::string& sql, const std::vector<SqlValue>& params = {}) {
        int64_t n = 0;
        server_->database().withConnection([&](SqlConnection& c) { n = toInt(c.query(sql, params)[0][0]); });
        return n;
    }
    // Waits for the server to finish with an upload (its pieces kept or dropped): true once
    // nothing is arriving any more and `pieces` pieces are stored.
    bool settlesAt(int64_t pieces) {
        // Polls for about three seconds, plus the time the queries take. Both counts cover the
        // whole table, so `pieces` has to include those of every file stored by the test so far.
        for (int i = 0; i < 300; ++i) {
            if (count("SELECT COUNT(*) FROM uploads") == 0 && count("SELECT COUNT(*) FROM file_pieces") == pieces) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // A failure comes back as text such as "HTTP 404", so comparing the result with the expected
    // bytes fails without a separate status check.
    std::string download(const std::string& path) {
        httplib::Client client("127.0.0.1", server_->port());
        auto r = client.Get(("/files/" + path).c_str());
        return r && r->status == 200 ? r->body : "HTTP " + (r ? std::to_string(r->status) : std::string("failed"));
    }
    // Builds the request head without a body, which lets a test decide how much of the body
    // follows and when. `fields` holds whole header lines, each with its own line break at the
    // end.
    std::string uploadHead(const std::string& path, const std::string& token, const std::string& fields) {
        return head("PUT", "/v1/files/" + path,
                    "Authorization: Bearer " + token + "\r\nContent-Type: level/online_level\r\n" + fields);
    }
};

TEST_P(UploadTest, AFullSizeFileReachesTheStoreOnePieceAtATime) {
    Device d = newDevice();
    std::string path = "level_editor/" + guid(5) + "/level_data.lvl";
    std::string bytes = fileBytes(FileService::kMaxFileBytes, 1);
    auto a = putFile(path, bytes, "level/online_level", json::array({json::array({"k", "v"})}), d.token);
    ASSERT_EQ(a.status, 200) << a.body.dump();
    EXPECT_EQ(a.body["size"], bytes.size());
    // The peak is the server's own measure of the upload bytes it held. A server that gathered the
    // whole body first would exceed one piece here.
    EXPECT_LE(server_->files().peakUploadPieceBytes(), FileService::kPieceBytes);
    // The division gives the exact piece count as long as the size limit is a multiple of the
    // piece size; otherwise a shorter last piece would have to be added.
    EXPECT_TRUE(settlesAt(int64_t(FileService::kMaxFileBytes / FileService::kPieceBytes)));
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files into the test log.
    EXPECT_TRUE(download(path) == bytes);

    // Chunked, its length never announced: the same, and the replaced file's pieces are gone.
    std::string smaller = fileBytes(1000000, 2);
    RawHttp c(server_->port());
    c.send(uploadHead(path, d.token, "Transfer-Encoding: chunked\r\n") + chunked(smaller, 70000));
    EXPECT_EQ(c.status(), 200) << c.received();
    // Four pieces for 1,000,000 bytes, counted over the whole table: any piece left from the
    // full-size file would push the count past four and the wait would run out.
    EXPECT_TRUE(settlesAt(4));
    EXPECT_TRUE(download(path) == smaller);
    // The first upload carried the pair "k", "v" and this one sends none, so a replacement must
    // also replace the metadata and not merge it.
    EXPECT_EQ(call("GET", "/v1/file-info/" + path).body["metadata"], json::array());
    EXPECT_LE(server_->files().peakUploadPieceBytes(), FileService::kPieceBytes);
}

TEST_P(UploadTest, AnUploadThatDoesNotArriveWholeLeavesTheOldFileAsItWas) {
    ServerOptions o = options();
    // A window of one second lets the server notice the stalled client well within the four
    // seconds the test waits for its answer.
    o.bodyRateWindowSeconds = 1;
    server_.reset();
    startServer(o);
    Device owner = newDevice(), other = newDevice("Noname_2");
    std::string path = "level_editor/" + guid(6) + "/level_data.lvl";
    std::string old = fileBytes(300000, 3);
    ASSERT_EQ(putFile(path, old, "level/online_level", json::array(), owner.token).status, 200);
    // The 300,000 bytes of the old file take two pieces. This is the level the piece count must
    // return to after each case.
    const int64_t oldPieces = 2;
    ASSERT_TRUE(settlesAt(oldPieces));
    std::string megabyte = fileBytes(1 << 20, 4);

    enum class Ending { ClientLeaves, ClientStalls, ChunksPastTheLimit, NotTheirFolder };
    struct Case {
        const char* what;
        Ending ending;
    };
    for (const Case& test : {Case{"the client goes away half-way", Ending::ClientLeaves},
                             Case{"the client stalls, falling below the minimum rate", Ending::ClientStalls},
                             Case{"a chunked body runs past the size limit", Ending::ChunksPastTheLimit},
                             Case{"another player's upload, refused before its body", Ending::NotTheirFolder}}) {
        SCOPED_TRACE(test.what);
        // Held by pointer so that one case can destroy the client in the middle of its upload.
        auto c = std::make_unique<RawHttp>(server_->port());
        switch (test.ending) {
        case Ending::ClientLeaves:
        case Ending::ClientStalls: {
            // Announces 4,000,000 bytes but sends 1,048,576, so the server is left waiting for the
            // rest in both cases.
            c->send(uploadHead(path, owner.token, "Content-Length: 4000000\r\n") + megabyte);
            // Stored while it arrives: pieces are in the database long before the body is complete.
            bool stored = false;
            for (int i = 0; i < 150 && !stored; ++i, std::this_thread::sleep_for(10ms))
                stored = count("SELECT COUNT(*) FROM file_pieces") >= oldPieces + 3;
            EXPECT_TRUE(stored);
            if (test.ending == Ending::ClientLeaves) {
                c.reset();
            } else {
                EXPECT_EQ(c->status(4000ms), 408);
                EXPECT_TRUE(c->closedWithin(4000ms));
            }
            break;
        }
        case Ending::ChunksPastTheLimit: {
            c->send(uploadHead(path, owner.token, "Transfer-Encoding: chunked\r\n"));
            // "10000" is hexadecimal for the 65,536 bytes that follow.
            std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
            // Sends at most 200 chunks, 13,107,200 bytes, and stops early once a send fails
            // because the server may have closed the connection. The size limit must stay below
            // that total for this case to reach it.
            for (int sent = 0; sent < 200 && c->send(chunk); ++sent) {}
            EXPECT_EQ(c->status(), 413);
            break;
        }
        case Ending::NotTheirFolder: {
            // With "Expect: 100-continue" a client holds its body back until told to go on. The
            // refusal must come from the head alone, without that go-ahead.
            c->send(uploadHead(path, other.token, "Content-Length: 4000000\r\nExpect: 100-continue\r\n"));
            EXPECT_EQ(c->status(), 403);
            EXPECT_EQ(c->received().find("100 Continue"), std::string::npos);
            break;
        }
        }
        // Every case shares one server and one path, so these checks also prove the starting state
        // of the next case. Waiting comes first, since the server may still be dropping pieces
        // when the client has its answer.
        EXPECT_TRUE(settlesAt(oldPieces));
        EXPECT_TRUE(download(path) == old);
        EXPECT_EQ(call("GET", "/v1/file-info/" + path).body["size"], old.size());
    }
    EXPECT_LE(server_->files().peakUploadPieceBytes(), FileService::kPieceBytes);
}

TEST_P(UploadTest, PiecesOfUploadsACrashCutOffAreSweptAtStart) {
    // The rows are written while no server runs, as a crashed one would leave them. The block
    // closes this second database handle before the new server starts.
    server_.reset();
    {
        auto db = Database::open(db_->target(), 1);
        db->transaction([&](SqlConnection& c) {
            int64_t now = nowMicros();
            // The two uploads differ in age: one began twice the abandonment time ago, the other
            // just now. Each gets two pieces, so the counts expected below are 0 and 2.
            for (auto [id, started] :
                 {std::pair<const char*, int64_t>{"u:lost", now - 2 * FileService::kAbandonedAfterMicros}, {"u:arriving", now}}) {
                c.query("INSERT INTO uploads (id, path, started_at) VALUES (?, ?, ?)",
                        {std::string(id), "level_editor/" + guid(7) + "/level_data.lvl", started});
                for (int64_t seq = 0; seq < 2; ++seq)
                    c.query("INSERT INTO file_pieces (upload, seq, data) VALUES (?, ?, ?)",
                            {std::string(id), seq, SqlBlob{"piece"}});
            }
        });
    }
    startServer();
    // Counted at once, with no polling: the sweep has to be finished by the time startServer()
    // returns.
    EXPECT_EQ(count("SELECT COUNT(*) FROM file_pieces WHERE upload = ?", {std::string("u:lost")}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM uploads WHERE id = ?", {std::string("u:lost")}), 0);
    // Another server process may still be receiving this one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM file_pieces WHERE upload = ?", {std::string("u:arriving")}), 2);
}

// Runs each UploadTest case once per backend and puts the backend's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, UploadTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
