// The server under attack: hostile bodies, slow and idle clients, floods of headers and tokens.
// Each attack runs against the real server and must be refused or harmless while a normal client
// keeps being served.
#include "RawHttp.h"
#include "ServerFixture.h"

#include <atomic>
#include <thread>

namespace wd::cloud::test {

using namespace std::chrono_literals;

namespace {
// Sends oversized, malformed, slow and too frequent requests to a running server and checks both
// the status each one gets and that ordinary requests are still answered. Well-formed requests go
// through call() or an httplib client; RawHttp writes bytes straight to a connection where
// framing, timing or the sender's address matters. Tests that need tighter limits stop the
// fixture's server and start another with changed options, and read the port only after that.
std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }
} // namespace

TEST_P(ServerTest, DeeplyNestedJsonIsRefusedBeforeAnythingWalksIt) {
    Device d = newDevice();
    // 131,000 levels fit in the body limit.
    std::string body = "{\"fields\":{\"PlayerName\":" + nested(131000) + "}}";
    // Two brackets a level and 26 bytes around them make 262,026 bytes, just under 262,144.
    // Staying below the size limit means the 400s that follow are earned by the depth and not by
    // the length.
    ASSERT_LT(body.size(), 256u * 1024);
    httplib::Client client("127.0.0.1", server_->port());
    httplib::Headers auth{{"Authorization", "Bearer " + d.token}};
    for (const std::string& path : {"/v1/documents/user", "/v1/analytics"}) {
        auto r = client.Post(path.c_str(), body, "application/json");
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 400) << path;
    }
    // The token is the profile owner's, so the request cannot be turned away for want of
    // permission before its body is looked at.
    auto patched = client.Patch(("/v1/documents/user/" + d.id).c_str(), auth, body, "application/json");
    ASSERT_TRUE(patched);
    EXPECT_EQ(patched->status, 400);
    // Metadata is JSON too, but it travels in the request line and not in the body, so it needs
    // its own check with far fewer levels: 2,000 of them, or 4,000 brackets before encoding.
    std::string metadata = httplib::detail::encode_query_param(nested(2000));
    auto file = client.Put(("/v1/files/level_editor/" + guid(1) + "/level_image.png?metadata=" + metadata).c_str(), auth, "png",
                           "image/png");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 400);
    // Shallow nesting is still fine, and the server is alive.
    EXPECT_EQ(call("PATCH", "/v1/documents/user/" + d.id, json{{"fields", {{"PlayerName", "Still ok"}}}}, d.token).status, 200);
    EXPECT_EQ(call("GET", "/v1/ping").status, 200);
}

TEST_P(ServerTest, SlowAndIdleClientsHoldUpNobody) {
    ServerOptions o = options();
    // Four threads face 440 open connections, so a server that tied a thread to each waiting
    // client would stop answering at once.
    o.threads = 4;
    o.requestSeconds = 1;
    o.keepAliveSeconds = 1;
    // All these connections come from one address; the cap is raised so that they are held open
    // and not turned away for their number.
    o.maxConnectionsPerAddress = 2000;
    server_.reset();
    startServer(o);
    int port = server_->port();
    std::vector<std::unique_ptr<RawHttp>> idle, tricklers;
    for (int i = 0; i < 400; ++i) idle.push_back(std::make_unique<RawHttp>(port));
    for (int i = 0; i < 40; ++i) {
        tricklers.push_back(std::make_unique<RawHttp>(port));
        tricklers.back()->send("GET /v1/ping HTTP/1.1\r\n");
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        // One header line every 100 ms per connection: each byte in time, the request never complete.
        while (!stop) {
            for (auto& t : tricklers) t->send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(100ms);
        }
    });
    std::vector<double> waits;
    auto began = std::chrono::steady_clock::now();
    // The loop outlasts the one-second request limit, so pings are measured both while the
    // tricklers are held and while they are being dropped.
    while (std::chrono::steady_clock::now() - began < 1500ms) {
        auto t0 = std::chrono::steady_clock::now();
        // An ASSERT here would return while the trickle thread is still joinable, and destroying
        // such a thread ends the whole program.
        EXPECT_EQ(call("GET", "/v1/ping").status, 200);
        waits.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        std::this_thread::sleep_for(20ms);
    }
    // The thread must be finished before the tricklers are examined below, since it sends on the
    // same connections.
    stop = true;
    trickle.join();
    ASSERT_FALSE(waits.empty());
    // Half a second is less than the one-second limit, so no ping can have waited for a slow
    // client to run out of time.
    EXPECT_LT(*std::max_element(waits.begin(), waits.end()), 0.5);
    // The deadline covers the whole head, however steadily it trickles; idle connections time out.
    int closed = 0;
    for (auto& t : tricklers) closed += t->closedWithin(1000ms) ? 1 : 0;
    EXPECT_EQ(closed, int(tricklers.size()));
    EXPECT_TRUE(idle.front()->closedWithin(1000ms));
    EXPECT_TRUE(idle.back()->closedWithin(1000ms));
}

TEST_P(ServerTest, BodiesAndHeadersAreBoundedBeforeAndWhileRead) {
    int port = server_->port();
    {
        // Too large by its own word: refused before a byte of the body is sent.
        RawHttp c(port);
        c.send(head("POST", "/v1/analytics", "Content-Type: application/json\r\nContent-Length: 100000000\r\n"));
        EXPECT_EQ(c.status(), 413);
        EXPECT_TRUE(c.closedWithin(3000ms));
    }
    {
        // Chunked: stopped once the chunks pass the limit, long before the sender is done.
        RawHttp c(port);
        c.send(head("POST", "/v1/analytics", "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n"));
        // The chunk size is in hex: 10000 is 65,536 bytes. Four chunks make exactly 256 KiB and
        // the fifth goes over.
        std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
        // The loop ends when the server closes the connection, or after 64 chunks (4 MiB) if it
        // never does, so a missing limit shows as a failed status and not as a hang.
        int sent = 0;
        while (sent < 64 && c.send(chunk)) ++sent;
        EXPECT_EQ(c.status(), 413);
        EXPECT_TRUE(c.closedWithin(3000ms));
    }
    {
        RawHttp c(port);
        // The four bytes are not gzip data at all; a 415 shows that the declared encoding decides,
        // without an attempt to unpack them.
        c.send(head("POST", "/v1/analytics", "Content-Encoding: gzip\r\nContent-Length: 4\r\n") + "abcd");
        EXPECT_EQ(c.status(), 415);
    }
    {
        // 50 MB of header lines: the answer comes after the first 16 KiB.
        RawHttp c(port);
        c.send("GET /v1/ping HTTP/1.1\r\nHost: x\r\n");
        // Each line is 1,010 bytes, so the seventeenth passes 16 KiB. The blank line that would
        // end the head is never sent, so the answer has to come while the head is still
        // incomplete.
        std::string line = "X-Fill: " + std::string(1000, 'f') + "\r\n";
        for (int i = 0; i < 50000 && c.send(line); ++i) {}
        EXPECT_EQ(c.status(), 431);
    }
    {
        std::string many;
        // These hundred lines add up to only 890 bytes, so it is their number and not their size
        // that is refused.
        for (int i = 0; i < 100; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
        RawHttp c(port);
        c.send(head("GET", "/v1/ping", many));
        EXPECT_EQ(c.status(), 431);
    }
    {
        RawHttp c(port);
        c.send("NOT HTTP AT ALL\r\n\r\n");
        EXPECT_EQ(c.status(), 400);
    }
    {
        // Two honest requests in one write are both answered, in order.
        RawHttp c(port);
        // The two requests have different outcomes, 200 and 404, so the order of the answers can
        // be told from the text.
        c.send(head("GET", "/v1/ping", "") + head("GET", "/v1/documents/user/nobody", ""));
        auto text = c.receiveUntil([](const std::string& r) { return r.find("HTTP/1.1 404") != std::string::npos; }, 3000ms);
        EXPECT_EQ(text.rfind("HTTP/1.1 200", 0), 0u);
        EXPECT_NE(text.find("HTTP/1.1 404"), std::string::npos);
    }
    EXPECT_EQ(call("GET", "/v1/ping").status, 200);
}

TEST_P(ServerTest, ARefusedRequestsBodyIsNeverReadAsARequest) {
    ServerOptions o = options();
    // With a burst of one, the first ping uses up the allowance and the request sent right after
    // it is refused.
    o.anonRate = 1;
    o.anonBurst = 1;
    server_.reset();
    startServer(o);
    RawHttp c(server_->port());
    c.send(head("GET", "/v1/ping", ""));
    EXPECT_EQ(c.status(), 200);
    // The first answer is read to the end of its JSON and then dropped, so that the checks below
    // see only what follows the second request.
    c.receiveUntil([](const std::string& r) { return r.find("}") != std::string::npos; }, 1000ms);
    c.forget();
    // The body of the refused request is itself a request: it must not be answered.
    std::string inner = head("GET", "/v1/ping", "");
    c.send(head("POST", "/v1/analytics", "Content-Length: " + std::to_string(inner.size()) + "\r\n") + inner);
    EXPECT_EQ(c.status(), 429);
    EXPECT_TRUE(c.closedWithin(3000ms));
    // The search starts at index 1 to pass over the refusal's own status line; another one would
    // mean the inner request was answered.
    EXPECT_EQ(c.received().find("HTTP/1.1", 1), std::string::npos) << c.received();
}

TEST_P(ServerTest, MadeUpTokensAreLimitedByAddress) {
    ServerOptions o = options();
    o.anonRate = 2;
    o.anonBurst = 4;
    server_.reset();
    startServer(o);
    int refused = 0;
    for (int i = 0; i < 20; ++i) refused += call("GET", "/v1/ping", json(), "made-up-" + std::to_string(i)).status == 429 ? 1 : 0;
    // Four requests pass on the burst and two more for each second the loop takes, so 14 refusals
    // of 20 leave room for one second. Counted by token, each request would be the first of its
    // kind and none would be refused.
    EXPECT_GE(refused, 14);
}

TEST_P(ServerTest, AnalyticsAreBoundedPerDeviceAndAddressADay) {
    ServerOptions o = options();
    // Batches hold 50 events: two fill the device's 100 and the third is refused.
    o.analyticsPerDevice = 100;
    o.analyticsPerAddress = 250;
    server_.reset();
    startServer(o);
    Device d = newDevice();
    json events = json::array();
    for (int i = 0; i < 50; ++i) events.push_back({{"name", "level_load_007"}, {"params", {{"n", i}}}});
    json body{{"events", events}};
    EXPECT_EQ(call("POST", "/v1/analytics", body, d.token).status, 200);
    EXPECT_EQ(call("POST", "/v1/analytics", body, d.token).status, 200);
    Answer full = call("POST", "/v1/analytics", body, d.token);
    EXPECT_EQ(full.status, 429);
    EXPECT_EQ(full.body.value("quota", ""), "analyticsEventsPerDevicePerDay") << full.body.dump();
    // Anonymous senders share their address's quota (the device's accepted 100 count too).
    int accepted = 0;
    for (int i = 0; i < 5; ++i) accepted += call("POST", "/v1/analytics", body).status == 200 ? 1 : 0;
    // The device used 100 of the address's 250, which leaves 150, or three batches of 50. Had its
    // refused third batch been counted as well, only two would fit.
    EXPECT_EQ(accepted, 3);
    RawHttp elsewhere(server_->port(), "127.0.0.3");
    std::string text = body.dump();
    elsewhere.send(head("POST", "/v1/analytics", "Content-Length: " + std::to_string(text.size()) + "\r\n") + text);
    EXPECT_EQ(elsewhere.status(), 200);
}

TEST_P(ServerTest, LargeFilesArriveWholeThroughManyDownloadsAtOnce) {
    Device d = newDevice();
    std::string id = guid(77);
    std::string bytes(FileService::kMaxFileBytes - 5, '\0');
    // Neighbouring bytes differ, and the pattern skips a value now and then (index 42 gives 42,
    // index 43 gives 44), so a lost or shifted piece shows in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131) >> 7);
    std::string path = "level_editor/" + id + "/level_data.lvl";
    ASSERT_EQ(putFile(path, bytes, "level/online_level", json::array(), d.token).status, 200);
    std::atomic<int> whole{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i)
        readers.emplace_back([&] {
            httplib::Client client("127.0.0.1", server_->port());
            auto r = client.Get(("/files/" + path).c_str());
            // A failed transfer leaves r empty and is simply not counted. The readers only add to
            // an atomic, and the total is checked after all of them have been joined.
            if (r && r->status == 200 && r->body == bytes && r->get_header_value("Content-Type") == "level/online_level") ++whole;
        });
    for (auto& t : readers) t.join();
    EXPECT_EQ(whole, 8);
    EXPECT_EQ(call("GET", "/v1/file-info/" + path).body["size"], bytes.size());
}

} // namespace wd::cloud::test
