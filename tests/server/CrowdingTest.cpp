// Connections and request bodies nobody can hoard: idle connections make room for fresh ones at
// the caps, the memory of bodies in flight is bounded in all and per address (behind a trusted
// proxy too, on the address it forwards), and a body is held to a minimum rate rather than to one
// deadline, so a slow honest upload gets through and a trickle gets an answer.
#include "RawHttp.h"
#include "ServerFixture.h"

#include <thread>

namespace wd::cloud::test {

using namespace std::chrono_literals;

namespace {
using Connections = std::vector<std::unique_ptr<RawHttp>>;

// `n` connections from `from` that send nothing.
void openIdle(Connections& into, int port, const std::string& from, int n) {
    for (int i = 0; i < n; ++i) into.push_back(std::make_unique<RawHttp>(port, from));
}

bool stillOpen(RawHttp& c) { return !c.closedWithin(100ms); }

// Connections are served on several threads: gives those just opened the time to be read.
void settle() { std::this_thread::sleep_for(100ms); }

// A request for analytics whose body is `size` bytes of valid JSON; `fields` are extra header lines.
std::string analyticsHead(size_t size, const std::string& fields = "") {
    return head("POST", "/v1/analytics",
                "Content-Type: application/json\r\nContent-Length: " + std::to_string(size) + "\r\n" + fields);
}
std::string analyticsBody(size_t size) {
    std::string body = "{\"events\":[]}";
    return body + std::string(size - body.size(), ' ');
}

void expectBusy(RawHttp& c, const char* what) {
    EXPECT_EQ(c.status(2000ms), 503) << what;
    EXPECT_NE(c.received().find("Retry-After: 1"), std::string::npos) << what;
}
} // namespace

TEST_P(ServerTest, IdleConnectionsMakeRoomForAFreshRequest) {
    restartWith([](ServerOptions& o) {
        o.maxConnectionsPerAddress = 8;
        o.maxConnections = 20;
        o.keepAliveSeconds = 30;
    });
    int port = server_->port();

    // Busy connections (a head under way) are never dropped for a newcomer: it is refused.
    {
        Connections busy;
        openIdle(busy, port, "127.0.0.6", 8);
        for (auto& c : busy) c->send("GET /v1/ping HTTP/1.1\r\n");
        settle();
        RawHttp extra(port, "127.0.0.6");
        extra.send(head("GET", "/v1/ping", ""));
        EXPECT_TRUE(extra.closedWithin(2000ms));
        EXPECT_EQ(extra.received(), "");
        for (auto& c : busy) EXPECT_TRUE(stillOpen(*c));
    }
    settle();

    // At the per-address cap the address's longest-idle connection goes.
    Connections held;
    openIdle(held, port, "127.0.0.2", 1);
    std::this_thread::sleep_for(50ms);
    openIdle(held, port, "127.0.0.2", 7);
    settle();
    RawHttp fresh(port, "127.0.0.2");
    fresh.send(head("GET", "/v1/ping", ""));
    EXPECT_EQ(fresh.status(), 200);
    EXPECT_TRUE(held[0]->closedWithin(1000ms));
    EXPECT_TRUE(stillOpen(*held[1]));

    // At the total cap (7 + 1 from there, 12 from elsewhere) the longest-idle of all goes.
    for (const char* from : {"127.0.0.3", "127.0.0.4", "127.0.0.5"}) openIdle(held, port, from, 4);
    settle();
    ASSERT_EQ(server_->openConnections(), 20u);
    RawHttp stranger(port, "127.0.0.9");
    stranger.send(head("GET", "/v1/ping", ""));
    EXPECT_EQ(stranger.status(), 200);
    EXPECT_TRUE(held[1]->closedWithin(1000ms));
    EXPECT_TRUE(stillOpen(*held.back()));
}

TEST_P(ServerTest, BodiesInFlightShareABoundedPool) {
    restartWith([](ServerOptions& o) {
        o.bodyMemoryMiB = 2;
        o.bodyMemoryPerAddressMiB = 1;
    });
    int port = server_->port();
    // Each holds 250,000 bytes and sends all but its last: four fit in an address's MiB, eight in all.
    const size_t size = 250000;
    std::string body = analyticsBody(size);
    auto almost = [&](const std::string& from) {
        auto c = std::make_unique<RawHttp>(port, from);
        c->send(analyticsHead(size) + body.substr(0, size - 1));
        return c;
    };
    Connections waiting;
    for (int i = 0; i < 4; ++i) waiting.push_back(almost("127.0.0.2"));
    settle();
    auto fifth = almost("127.0.0.2");
    expectBusy(*fifth, "past the address's share");
    for (int i = 0; i < 4; ++i) waiting.push_back(almost("127.0.0.3"));
    settle();
    auto other = almost("127.0.0.4");
    expectBusy(*other, "past the whole pool");
    // Requests without a body need none of it.
    RawHttp ping(port, "127.0.0.4");
    ping.send(head("GET", "/v1/ping", ""));
    EXPECT_EQ(ping.status(), 200);

    // A body that arrives whole gives its share back.
    waiting[0]->send(body.substr(size - 1));
    EXPECT_EQ(waiting[0]->status(), 200);
    RawHttp later(port, "127.0.0.4");
    later.send(analyticsHead(size) + body);
    EXPECT_EQ(later.status(), 200);
}

TEST_P(ServerTest, ATrustedProxysRequestsCountAgainstTheAddressTheyAreFor) {
    restartWith([](ServerOptions& o) {
        o.trustedProxies = {"127.0.0.1"};
        o.maxConnectionsPerAddress = 6;
        o.bodyMemoryPerAddressMiB = 1;
    });
    int port = server_->port();
    auto forwarded = [&](const std::string& player, size_t size) {
        auto c = std::make_unique<RawHttp>(port, "127.0.0.1");
        std::string body = analyticsBody(size);
        c->send(analyticsHead(size, "X-Real-IP: " + player + "\r\n") + body.substr(0, size - 1));
        return c;
    };
    Connections waiting;
    for (int i = 0; i < 4; ++i) waiting.push_back(forwarded("10.1.1.1", 250000));
    settle();
    auto tooMuch = forwarded("10.1.1.1", 250000);
    expectBusy(*tooMuch, "past the player's body memory");
    for (int i = 0; i < 2; ++i) waiting.push_back(forwarded("10.1.1.1", 100));
    settle();
    // Six of the player's requests are in flight: the seventh waits, though the proxy has more room.
    RawHttp seventh(port, "127.0.0.1");
    seventh.send(head("GET", "/v1/ping", "X-Real-IP: 10.1.1.1\r\n"));
    expectBusy(seventh, "past the player's connections");
    RawHttp someoneElse(port, "127.0.0.1");
    someoneElse.send(head("GET", "/v1/ping", "X-Real-IP: 10.1.1.2\r\n"));
    EXPECT_EQ(someoneElse.status(), 200);
    // The places come back as requests end.
    waiting.back()->send(" ");
    EXPECT_EQ(waiting.back()->status(), 200);
    RawHttp again(port, "127.0.0.1");
    again.send(head("GET", "/v1/ping", "X-Real-IP: 10.1.1.1\r\n"));
    EXPECT_EQ(again.status(), 200);
}

TEST_P(ServerTest, BodiesAreHeldToAMinimumRateNotToADeadline) {
    restartWith([](ServerOptions& o) {
        o.requestSeconds = 1;
        o.bodyRateWindowSeconds = 1;
        o.minBodyBytesPerSecond = 8192;
    });
    Device d = newDevice();
    std::string level = guid(30);
    ASSERT_EQ(call("PUT", "/v1/documents/level_editor/" + level, json{{"fields", levelRecord(level)}}, d.token).status, 200);
    std::string path = "level_editor/" + level + "/level_data.lvl";
    std::string file(40000, '\0');
    for (size_t i = 0; i < file.size(); ++i) file[i] = char(i * 7);
    std::string uploadHead =
        head("PUT", "/v1/files/" + path,
             "Authorization: Bearer " + d.token +
                 "\r\nContent-Type: level/online_level\r\nContent-Length: " + std::to_string(file.size()) + "\r\n");
    std::string json = analyticsBody(30000);

    struct Case {
        const char* what;
        std::string head, body;
        size_t bytesPer100ms;
        int status;
    };
    for (const Case& test : {Case{"an upload at 20 kB/s, twice the head's deadline", uploadHead, file, 2000, 200},
                             Case{"a JSON body at 20 kB/s", analyticsHead(json.size()), json, 2000, 200},
                             Case{"an upload trickling at 1 kB/s", uploadHead, file, 100, 408},
                             Case{"a JSON body trickling at 1 kB/s", analyticsHead(json.size()), json, 100, 408}}) {
        SCOPED_TRACE(test.what);
        RawHttp c(server_->port());
        c.send(test.head);
        auto answered = [](const std::string& r) { return r.find("\r\n\r\n") != std::string::npos; };
        for (size_t at = 0; at < test.body.size() && !answered(c.received()); at += test.bytesPer100ms) {
            if (!c.send(test.body.substr(at, test.bytesPer100ms))) break;
            c.receiveUntil(answered, 100ms);
        }
        EXPECT_EQ(c.status(3000ms), test.status) << c.received();
        if (test.status == 408) EXPECT_NE(c.received().find("too slowly"), std::string::npos) << c.received();
    }
    // The honest upload is there whole; the trickle left it as it was.
    httplib::Client client("127.0.0.1", server_->port());
    auto stored = client.Get(("/files/" + path).c_str());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->body == file);
}

} // namespace wd::cloud::test
