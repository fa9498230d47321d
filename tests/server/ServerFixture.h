/*
 * Gives each test its own database and a server running inside the test process. SetUp creates a
 * TestDatabase, options() turns its folder and connection string into settings, and startServer()
 * brings up a CloudServer on them; call(), callAt() and putFile() then talk to it over HTTP and
 * return an Answer. The data belongs to db_ and not to server_, so a test can drop the server and
 * start another on the same data. The server must go before the database it uses, which is the
 * order TearDown keeps.
 */
#pragma once
// Runs the real wreckdoll-cloud server over loopback against SQLite (a file in a temporary folder)
// or PostgreSQL (a fresh schema in the cluster named by WRECKDOLL_TEST_PG).
#include "server/cloud/CloudServer.h"
#include "server/cloud/Database.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/FileService.h"
#include "server/cloud/PostgresConnection.h"
#include "server/cloud/SeasonCloser.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace wd::cloud::test {

using nlohmann::json;

// When no HTTP reply arrived, the status is -1 from call() and 0 from putFile(). Neither is a real
// HTTP status, so checks against one fail cleanly.
struct Answer {
    int status = 0;
    json body;
    httplib::Headers headers;
};

struct Device {
    std::string id;
    std::string token;
};

inline std::string randomSuffix() {
    // Seeded once per process, so test programs running side by side get different names. The
    // generator is shared without a lock: call this from one thread at a time.
    static std::mt19937_64 rng(std::random_device{}());
    return std::to_string(rng());
}

// One throwaway database: a SQLite file or a PostgreSQL schema, removed afterwards.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& backend) {
        // PostgreSQL tests need the folder as well, because the server still gets it as its data
        // folder and the admin token is read from there.
        folder_ = std::filesystem::temp_directory_path() / ("wd-cloud-test-" + randomSuffix());
        std::filesystem::create_directories(folder_);
        if (backend == "postgres") {
            const char* url = std::getenv("WRECKDOLL_TEST_PG");
            base_ = url ? url : "";
            // The letter is needed because an unquoted SQL name cannot start with a digit, and the
            // suffix is all digits.
            schema_ = "t" + randomSuffix();
            PostgresConnection(base_).script("CREATE SCHEMA " + schema_);
            // Every connection opened with this string works in the test's own schema without
            // naming it in queries. The equals sign inside the option is percent-encoded as %3D,
            // and the option is joined with "&" when the base already has parameters, otherwise
            // with "?".
            target_ = base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
        }
    }
    ~TestDatabase() {
        // The schema name is empty for SQLite, where removing the folder is enough. Errors are
        // swallowed here, and remove_all reports through an error code, because an exception
        // leaving a destructor would end the process.
        if (!schema_.empty()) {
            try {
                PostgresConnection(base_).script("DROP SCHEMA " + schema_ + " CASCADE");
            } catch (...) {}
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string folder() const { return folder_.string(); }
    // What --database gets: empty for SQLite (the file goes under --data).
    const std::string& databaseOption() const { return target_; }
    // For opening the same database a second time from the test itself. The SQLite file name has
    // to match the one the server uses in its data folder.
    std::string target() const { return target_.empty() ? folder() + "/cloud.sqlite" : target_; }

private:
    std::filesystem::path folder_;
    std::string base_, schema_, target_;
};

class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    // The skip returns at once and leaves db_ and server_ null; the resets in TearDown then do
    // nothing.
    void SetUp() override {
        if (GetParam() == "postgres" && !std::getenv("WRECKDOLL_TEST_PG"))
            GTEST_SKIP() << "WRECKDOLL_TEST_PG is not set: PostgreSQL tests skipped (scripts/test starts a cluster "
                            "and sets it)";
        db_ = std::make_unique<TestDatabase>(GetParam());
        startServer();
    }
    void TearDown() override {
        server_.reset();
        db_.reset();
    }

    ServerOptions options() const {
        ServerOptions o;
        o.host = "127.0.0.1";
        // Port 0 lets the system pick a free port, so several servers can run at once. Ask port()
        // for the real one, again after each restart.
        o.port = 0;
        o.dataFolder = db_->folder();
        o.database = db_->databaseOption();
        o.threads = 24;
        o.databaseConnections = 8; // many test binaries share the cluster's connection limit
        o.tokenRate = 0;           // unlimited unless a test asks
        o.anonRate = 0;
        // Keeps seasons from closing in the background, so a test sees one close only when it
        // starts a server, calls the closer or uses the admin command.
        o.seasonTimer = false;
        o.keepAliveSeconds = 1;
        o.levelNames = {"Hill", "Double Stairs"};
        return o;
    }

    void startServer(const ServerOptions& o) {
        server_ = std::make_unique<CloudServer>(o);
        std::string error;
        // On failure the ASSERT returns from this function only: server_ stays set although it is
        // not running, and the caller goes on.
        ASSERT_TRUE(server_->start(&error)) << error;
    }
    void startServer() { startServer(options()); }
    // Starts the server again with the test's options as `change` leaves them.
    template <class Change>
    void restartWith(Change change) {
        ServerOptions o = options();
        change(o);
        // The old server is destroyed before the new one is built, so the two never hold the same
        // data together. startServer() alone would build the new one first.
        server_.reset();
        startServer(o);
    }

    Answer call(const std::string& method, const std::string& path, const json& body = json(), const std::string& token = "") {
        return callAt(server_->port(), method, path, body, token);
    }

    // Uses no member and makes its own client, so threads may call it at the same time; the port
    // lets them reach a second server.
    Answer callAt(int port, const std::string& method, const std::string& path, const json& body = json(),
                  const std::string& token = "") {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        // A null body sends nothing, while json::object() sends "{}". Use the latter for a request
        // that should carry an empty object.
        std::string text = body.is_null() ? "" : body.dump();
        auto send = [&]() -> httplib::Result {
            if (method == "POST") return client.Post(path.c_str(), headers, text, "application/json");
            if (method == "PUT") return client.Put(path.c_str(), headers, text, "application/json");
            if (method == "PATCH") return client.Patch(path.c_str(), headers, text, "application/json");
            // DELETE and GET send no body, so one passed in is dropped. Any method not named here
            // goes out as GET.
            if (method == "DELETE") return client.Delete(path.c_str(), headers);
            return client.Get(path.c_str(), headers);
        };
        httplib::Result r = send();
        Answer a;
        if (!r) {
            a.status = -1;
            return a;
        }
        a.status = r->status;
        a.headers = r->headers;
        a.body = json::parse(r->body, nullptr, false);
        // A reply that is not JSON is kept as a JSON string of its text, so that dump() in a
        // failure message still shows what came back.
        if (a.body.is_discarded()) a.body = json(r->body);
        return a;
    }

    Answer putFile(const std::string& path, const std::string& bytes, const std::string& contentType, const json& metadata,
                   const std::string& token) {
        httplib::Client client("127.0.0.1", server_->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        // The file is the request body, so its metadata has to travel as JSON in the query,
        // percent-encoded.
        std::string target = "/v1/files/" + path + "?metadata=" + httplib::detail::encode_query_param(metadata.dump());
        auto r = client.Put(target.c_str(), headers, bytes, contentType.c_str());
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.headers = r->headers;
        a.body = json::parse(r->body, nullptr, false);
        return a;
    }

    // Creating a user needs no token. The reply holds the id that entry paths use and the token
    // that later requests send to act as this device.
    Device newDevice(const std::string& name = "Noname_1") {
        auto a = call("POST", "/v1/documents/user", json{{"fields", {{"PlayerName", name}, {"CountryFlagId", "in"}}}});
        EXPECT_EQ(a.status, 200) << a.body.dump();
        return Device{a.body.value("id", ""), a.body.value("token", "")};
    }

    // Starts at an average of 3.0 over 20 ratings, a sum of 60; the rating tests compute their
    // expected values from these two numbers.
    static json levelRecord(const std::string& id, int64_t seconds = 1709647629) {
        return json{{"LevelDataLocation", "level_editor/" + id},
                    {"LevelName", "Saw & Stairs!"},
                    {"Owner", "Noname 1"},
                    {"Rate", 3.0},
                    {"RateTime", 20},
                    {"Popular", 0},
                    {"Time", {{"$timestamp", {{"seconds", seconds}, {"nanos", 0}}}}}};
    }

    // The same number gives the same id: guid(5) is 00000005-0000-4000-8000-000000000005. Its 36
    // characters and the closing zero fit the buffer.
    static std::string guid(int n) {
        char text[40];
        snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", n, n);
        return text;
    }

    // The level name is percent-encoded because one such as "Double Stairs" contains a space. The
    // season defaults to 1, so tests that go past the first close must pass it.
    std::string entryPath(const std::string& board, const std::string& level, const std::string& user, int season = 1) {
        return "/v1/documents/leadearboard/data/season" + std::to_string(season) + "/" + board + "/" +
               httplib::detail::encode_query_param(level) + "/" + user;
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<CloudServer> server_;
};

} // namespace wd::cloud::test
