// What one device or one address may take from the server in a day: stored bytes, bytes held,
// sign-ups; each refusal names its quota. And what the operator sees of who uses how much.
#include "RawHttp.h"
#include "ServerFixture.h"

namespace wd::cloud::test {

class QuotaTest : public ServerTest {
protected:
    std::string newLevel(int n, const Device& d) {
        std::string id = guid(n);
        EXPECT_EQ(call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", levelRecord(id)}}, d.token).status, 200);
        return id;
    }
    enum class Body { Whole, AnnouncedOnly, Chunked };
    // A level's data file of `size` bytes from `from` (a loopback address): sent whole, only
    // announced (its head asks to continue and waits), or in chunks with no length announced.
    Answer upload(const std::string& id, size_t size, const Device& d, const std::string& from = "127.0.0.1",
                  Body how = Body::Whole) {
        RawHttp c(server_->port(), from);
        std::string fields = "Authorization: Bearer " + d.token + "\r\n";
        fields += "Content-Type: level/online_level\r\nConnection: close\r\n";
        if (how == Body::Chunked) fields += "Transfer-Encoding: chunked\r\n";
        else fields += "Content-Length: " + std::to_string(size) + "\r\n";
        if (how == Body::AnnouncedOnly) fields += "Expect: 100-continue\r\n";
        c.send(head("PUT", "/v1/files/level_editor/" + id + "/level_data.lvl", fields));
        if (how == Body::Whole) c.send(std::string(size, 'q'));
        if (how == Body::Chunked) {
            std::string chunk = "10000\r\n" + std::string(0x10000, 'q') + "\r\n";
            for (size_t sent = 0; sent < size && c.send(chunk); sent += 0x10000) {}
            c.send("0\r\n\r\n");
        }
        c.closedWithin(std::chrono::milliseconds(10000));
        return parse(c.received());
    }
    static Answer parse(const std::string& text) {
        Answer a;
        if (text.rfind("HTTP/1.1 ", 0) != 0) return a;
        a.status = std::stoi(text.substr(9, 3));
        auto end = text.find("\r\n\r\n");
        for (size_t at = text.find("\r\n") + 2; at < end;) {
            size_t eol = text.find("\r\n", at);
            std::string line = text.substr(at, eol - at);
            auto colon = line.find(':');
            if (colon != std::string::npos) a.headers.emplace(line.substr(0, colon), line.substr(colon + 2));
            at = eol + 2;
        }
        a.body = json::parse(end == std::string::npos ? "" : text.substr(end + 4), nullptr, false);
        if (!a.body.is_object()) a.body = json::object();
        return a;
    }
    static void expectRefusedBy(const Answer& a, int status, const std::string& quota, int64_t limit) {
        EXPECT_EQ(a.status, status) << a.body.dump();
        EXPECT_EQ(a.body.value("quota", ""), quota) << a.body.dump();
        EXPECT_EQ(a.body.value("limit", int64_t(-1)), limit) << a.body.dump();
        EXPECT_NE(a.body.value("error", "").find(std::to_string(limit)), std::string::npos) << a.body.dump();
    }
    static int64_t retryAfter(const Answer& a) {
        auto it = a.headers.find("Retry-After");
        return it == a.headers.end() ? -1 : std::stoll(it->second);
    }
};

TEST_P(QuotaTest, StoredBytesAreBoundedPerDeviceAndPerAddressADay) {
    restartWith([](ServerOptions& o) {
        o.uploadBytesPerDevice = 500000;
        o.uploadBytesPerAddress = 800000;
    });
    Device d = newDevice(), e = newDevice("Noname_2"), far = newDevice("Noname_3");
    std::string a = newLevel(1, d), b = newLevel(2, e), c = newLevel(3, far);

    ASSERT_EQ(upload(a, 300000, d).status, 200);
    // Replacing a file stores its bytes again: they count too.
    Answer again = upload(a, 300000, d);
    expectRefusedBy(again, 429, "uploadBytesPerDevicePerDay", 500000);
    EXPECT_GE(retryAfter(again), 1);
    EXPECT_LE(retryAfter(again), 86400);
    // Announced beyond what is left: refused before the body is asked for (no 100 Continue first).
    Answer announced = upload(a, 250000, d, "127.0.0.1", Body::AnnouncedOnly);
    expectRefusedBy(announced, 429, "uploadBytesPerDevicePerDay", 500000);
    // Never announced: refused once the body runs past what is left.
    expectRefusedBy(upload(a, 300000, d, "127.0.0.1", Body::Chunked), 429, "uploadBytesPerDevicePerDay", 500000);
    ASSERT_EQ(upload(a, 200000, d).status, 200);

    // Another device on the same address shares the address's bytes (500,000 used so far).
    ASSERT_EQ(upload(b, 300000, e).status, 200);
    expectRefusedBy(upload(b, 100000, e), 429, "uploadBytesPerAddressPerDay", 800000);
    // Another address is not held up, and refusals stored nothing.
    EXPECT_EQ(upload(c, 300000, far, "127.0.0.3").status, 200);
    EXPECT_EQ(call("GET", "/v1/file-info/level_editor/" + a + "/level_data.lvl").body["size"], 200000);
    EXPECT_EQ(call("GET", "/v1/file-info/level_editor/" + b + "/level_data.lvl").body["size"], 300000);
}

TEST_P(QuotaTest, TheBytesADeviceHoldsAreBounded) {
    restartWith([](ServerOptions& o) { o.storedBytesPerDevice = 500000; });
    Device d = newDevice();
    std::string a = newLevel(1, d), b = newLevel(2, d);
    ASSERT_EQ(upload(a, 300000, d).status, 200);
    expectRefusedBy(upload(b, 300000, d), 507, "storedBytesPerDevice", 500000);
    // A replaced file frees its bytes, and so does a deleted level.
    EXPECT_EQ(upload(a, 450000, d).status, 200);
    expectRefusedBy(upload(b, 100000, d), 507, "storedBytesPerDevice", 500000);
    ASSERT_EQ(call("DELETE", "/v1/documents/level_editor/" + a, json(), d.token).status, 200);
    EXPECT_EQ(upload(b, 300000, d).status, 200);
}

TEST_P(QuotaTest, SignUpsAreBoundedPerAddressADay) {
    restartWith([](ServerOptions& o) { o.signupsPerAddress = 3; });
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(newDevice().token.empty());
    Answer refused = call("POST", "/v1/documents/user", json{{"fields", {{"PlayerName", "Noname_4"}}}});
    expectRefusedBy(refused, 429, "signupsPerAddressPerDay", 3);
    EXPECT_GE(retryAfter(refused), 1);
    RawHttp elsewhere(server_->port(), "127.0.0.3");
    std::string body = json{{"fields", {{"PlayerName", "Noname_5"}}}}.dump();
    elsewhere.send(head("POST", "/v1/documents/user", "Content-Length: " + std::to_string(body.size()) + "\r\n") + body);
    EXPECT_EQ(elsewhere.status(), 200);
}

TEST_P(QuotaTest, TheOperatorSeesWhoUsesHowMuch) {
    Device heavy = newDevice(), light = newDevice("Noname_2");
    std::string a = newLevel(1, heavy), b = newLevel(2, light);
    ASSERT_EQ(upload(a, 3000, heavy).status, 200);
    ASSERT_EQ(upload(a, 2000, heavy).status, 200); // replaced: 2,000 held, 5,000 stored today
    ASSERT_EQ(
        putFile("level_editor/" + a + "/level_image.png", std::string(500, 'p'), "image/png", json::array(), heavy.token).status,
        200);
    ASSERT_EQ(upload(b, 100, light, "127.0.0.3").status, 200);
    // A device whose files are gone again still shows what it stored today.
    Device gone = newDevice("Noname_3");
    std::string c = newLevel(3, gone);
    ASSERT_EQ(upload(c, 700, gone, "127.0.0.3").status, 200);
    ASSERT_EQ(call("DELETE", "/v1/documents/level_editor/" + c, json(), gone.token).status, 200);

    EXPECT_EQ(call("GET", "/v1/admin/usage").status, 401);
    EXPECT_EQ(call("GET", "/v1/admin/usage", json(), heavy.token).status, 401);
    std::string admin;
    std::ifstream(db_->folder() + "/admin-token") >> admin;
    Answer usage = call("GET", "/v1/admin/usage?limit=10", json(), admin);
    ASSERT_EQ(usage.status, 200) << usage.body.dump();
    const json& devices = usage.body["devices"];
    ASSERT_EQ(devices.size(), 3u) << usage.body.dump();
    EXPECT_EQ(devices[0], (json{{"user", heavy.id}, {"files", 2}, {"bytesHeld", 2500}, {"storedToday", 5500}}));
    EXPECT_EQ(devices[1], (json{{"user", gone.id}, {"files", 0}, {"bytesHeld", 0}, {"storedToday", 700}}));
    EXPECT_EQ(devices[2], (json{{"user", light.id}, {"files", 1}, {"bytesHeld", 100}, {"storedToday", 100}}));
    const json& addresses = usage.body["addresses"];
    ASSERT_EQ(addresses.size(), 2u) << usage.body.dump();
    EXPECT_EQ(addresses[0], (json{{"address", "127.0.0.1"}, {"storedToday", 5500}, {"signupsToday", 3}}));
    EXPECT_EQ(addresses[1], (json{{"address", "127.0.0.3"}, {"storedToday", 800}, {"signupsToday", 0}}));
    EXPECT_EQ(call("GET", "/v1/admin/usage?limit=1", json(), admin).body["devices"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotaTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
