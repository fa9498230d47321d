// Single cloud operations, one at a time: through the server over loopback HTTP, and the same
// operation straight on the database (SQLite in a temporary folder). The ratio is the server's cost.
#include "cloud/DirectOps.h"
#include "server/cloud/CloudServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <random>

using namespace wd::cloud;
using nlohmann::json;

namespace {

// Both vote benchmarks rate this one level, so they work on the same row.
const char* kLevel = "00000001-0000-4000-8000-000000000001";

// The server, its database and one signed-up player, shared by all the benchmarks here. The direct
// ones reach into the server's own database object, so both sides of a pair use the same storage
// and settings.
struct World {
    std::filesystem::path folder;
    std::unique_ptr<CloudServer> server;
    std::unique_ptr<httplib::Client> client;
    httplib::Headers auth;
    std::string user;

    World() {
        folder = std::filesystem::temp_directory_path() / ("wd-cloud-bench-" + std::to_string(std::random_device{}()));
        ServerOptions o;
        // Port 0 takes any free port, which is read back from the server once it has started.
        o.port = 0;
        o.dataFolder = folder.string();
        o.threads = 4;
        // The server's total-score benchmark writes to Hill and the direct one to Direct, so
        // neither adds to the other's row.
        o.levelNames = {"Hill", "Direct"};
        o.tokenRate = 0;
        o.anonRate = 0;
        o.seasonTimer = false;
        server = std::make_unique<CloudServer>(o);
        std::string error;
        if (!server->start(&error)) throw std::runtime_error(error);
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        // One open connection without Nagle's delay leaves the request itself as the thing
        // measured, not connecting or waiting to send.
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        auto r = client->Post("/v1/documents/user", R"({"fields":{"PlayerName":"Bench"}})", "application/json");
        auto body = json::parse(r->body);
        user = body["id"];
        auth = {{"Authorization", "Bearer " + body["token"].get<std::string>()}};
        // The level has to exist before the vote benchmarks run; it starts with a rate of 3.0 from
        // 20 ratings.
        json record{{"LevelDataLocation", std::string("level_editor/") + kLevel},
                    {"LevelName", "B"},
                    {"Owner", "B"},
                    {"Rate", 3.0},
                    {"RateTime", 20},
                    {"Popular", 0},
                    {"Time", {{"$timestamp", {{"seconds", 1}}}}}};
        client->Put((std::string("/v1/documents/level_editor/") + kLevel).c_str(), auth, json{{"fields", record}}.dump(),
                    "application/json");
        // A board of 200 entries to read the top 10 of.
        server->database().transaction([&](SqlConnection& c) {
            // Written directly in one transaction, which is quicker than 200 requests. i * 37 %
            // 1000 gives 200 different scores in mixed order: i = 27 has the highest, 999, and i =
            // 28 has 36.
            for (int i = 0; i < 200; ++i) {
                StoredDocument d{"leadearboard/data/season1/top_score/Hill", "u" + std::to_string(i),
                                 json{{"UserDataDocumentId", "u" + std::to_string(i)}, {"Score", double(i * 37 % 1000)}},
                                 "u" + std::to_string(i), i};
                DocumentStore::put(c, d, i);
            }
        });
    }
    ~World() {
        // Client, server, folder: the connection closes before its server goes, and the server
        // lets go of the database files before they are deleted.
        client.reset();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Set up by whichever benchmark runs first, before its timing loop starts, and torn down at exit.
World& world() {
    static World w;
    return w;
}

// Compare with BM_Direct_BoardRead, which reads the same board without HTTP, JSON text or
// authorization in between.
void BM_Server_BoardRead(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        auto r = w.client->Get("/v1/query/leadearboard/data/season1/top_score/Hill?orderBy=Score&limit=10", w.auth);
        // Using the answer keeps the compiler from treating the work as unneeded.
        benchmark::DoNotOptimize(r->body.size());
    }
}
void BM_Direct_BoardRead(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) bench::directBoardRead(w.server->database(), "leadearboard/data/season1/top_score/Hill");
}

void BM_Server_TotalScore(benchmark::State& state) {
    auto& w = world();
    std::string path = "/v1/documents/leadearboard/data/season1/total_score/Hill/" + w.user;
    long n = 0;
    for (auto _ : state) {
        // The body is built inside the loop, so the cost of making and printing the JSON counts as
        // part of the server path.
        json body{
            {"createIfMissing", true},
            {"transforms",
             json::array(
                 {{{"op", "increment"}, {"field", "Score"}, {"value", 10.0}, {"runId", "bench-run-" + std::to_string(n++)}}})}};
        auto r = w.client->Patch(path.c_str(), w.auth, body.dump(), "application/json");
        benchmark::DoNotOptimize(r->status);
    }
}
// The counterpart of BM_Server_TotalScore: the same player, amount and numbered run ids, handed
// over as plain arguments.
void BM_Direct_TotalScore(benchmark::State& state) {
    auto& w = world();
    long n = 0;
    for (auto _ : state)
        bench::directTotalScore(w.server->database(), "leadearboard/data/season1/total_score/Direct", w.user, 10.0,
                                "bench-direct-" + std::to_string(n++));
}

void BM_Server_Vote(benchmark::State& state) {
    auto& w = world();
    std::string path = std::string("/v1/documents/level_editor/") + kLevel;
    int n = 0;
    for (auto _ : state) {
        // The ratings cycle from 1 to 5: n = 0 gives 1, n = 4 gives 5 and n = 5 gives 1 again. One
        // player votes throughout, so after the first vote this measures changing a rating.
        json body{{"transforms", json::array({{{"op", "vote"}, {"value", 1 + n++ % 5}}})}};
        auto r = w.client->Patch(path.c_str(), w.auth, body.dump(), "application/json");
        benchmark::DoNotOptimize(r->status);
    }
}
// Uses the same cycle of ratings, the same level and the same player as the server's version, so
// the difference is the way in.
void BM_Direct_Vote(benchmark::State& state) {
    auto& w = world();
    int n = 0;
    for (auto _ : state) bench::directVote(w.server->database(), kLevel, w.user, 1 + n++ % 5);
}

// Registered in pairs, server then direct, so that the two figures to divide stand next to each
// other in the output.
BENCHMARK(BM_Server_BoardRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Direct_BoardRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_TotalScore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Direct_TotalScore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Vote)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Direct_Vote)->Unit(benchmark::kMicrosecond);

} // namespace
