// Pages of the online levels' lists from a store of 100,000 levels: the first page and the 99th
// (reached by following each page's cursor), as the database answers them (`LevelLists`) and
// through the server over loopback HTTP. PostgreSQL runs when WRECKDOLL_BENCH_PG or
// WRECKDOLL_TEST_PG names a cluster (a schema of its own, dropped afterwards); SQLite always.
// Each benchmark reports the p50 and p99 of its pages in milliseconds.
#include "cloud/LevelFill.h"
#include "server/cloud/CloudServer.h"
#include "server/cloud/LevelLists.h"
#include "server/cloud/PostgresConnection.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

using namespace wd::cloud;
using nlohmann::json;

namespace {

// Deep pages need enough matches: page 99 at 7 a page shows matches 687 to 693. With 30 filler
// words and two drawn per name, about 6.6% of names hold "saw", so roughly 6,500 of 100,000.
constexpr int kLevels = 100000;
constexpr int kDeepPage = 99;

// One server on a database filled with kLevels levels with random plays and votes.
struct Store {
    std::filesystem::path folder;
    std::string pgBase, pgSchema;
    std::unique_ptr<CloudServer> server;
    std::unique_ptr<LevelLists> lists;
    std::unique_ptr<httplib::Client> client;
    std::map<std::string, std::string> deepCursor; // list -> the cursor that opens page 99

    explicit Store(const std::string& backend) {
        folder = std::filesystem::temp_directory_path() / ("wd-level-pages-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        ServerOptions o;
        // Port 0 lets the system pick a free port; the client reads the real one from `port()`, so
        // it can only be built after `start`.
        o.port = 0;
        o.dataFolder = folder.string();
        o.threads = 4;
        o.levelNames = {"Hill"};
        o.tokenRate = 0;
        o.anonRate = 0;
        o.seasonTimer = false;
        if (backend == "postgres") {
            pgBase = pgUrl();
            pgSchema = "bench" + std::to_string(std::random_device{}());
            PostgresConnection(pgBase).script("CREATE SCHEMA " + pgSchema);
            // `%3D` is an encoded `=`, so each connection starts with `search_path` set to the new
            // schema and unqualified table names resolve there. The separator is `&` when the URL
            // already has a query.
            o.database = pgBase + (pgBase.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + pgSchema;
        }
        server = std::make_unique<CloudServer>(o);
        std::string error;
        if (!server->start(&error)) throw std::runtime_error(error);
        bench::fillLevels(server->database(), kLevels);
        lists = std::make_unique<LevelLists>(server->database());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        // One connection is reused, so the timings leave out a TCP connect for each page.
        client->set_keep_alive(true);
        for (const char* list : {"new", "best", "popular", "search"}) {
            std::string after;
            // The loop reads pages 1 to 98, and the cursor left by page 98 opens page 99. The
            // query and the limit of 7 must match those in `pages`, or the cursor would open some
            // other place.
            for (int page = 1; page < kDeepPage; ++page) after = lists->page(Caller{}, list, "saw", next(after), 7)["next"];
            deepCursor[list] = after;
        }
    }
    ~Store() {
        // The server goes first, so its connections are closed before the schema and the folder
        // under them are removed.
        server.reset();
        if (!pgSchema.empty()) PostgresConnection(pgBase).script("DROP SCHEMA " + pgSchema + " CASCADE");
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static std::optional<std::string> next(const std::string& cursor) {
        return cursor.empty() ? std::nullopt : std::optional(cursor);
    }

    static std::string pgUrl() {
        // The first variable that is set wins, even when it's empty; an empty result makes `pages`
        // skip the PostgreSQL runs.
        for (const char* name : {"WRECKDOLL_BENCH_PG", "WRECKDOLL_TEST_PG"})
            if (const char* url = std::getenv(name)) return url;
        return {};
    }
};

// Builds a backend's store on first use and shares it among that backend's benchmarks, so a
// filtered run fills only what it needs. The static map destroys the stores at exit, which drops
// the schema.
Store* store(const std::string& backend) {
    static std::map<std::string, std::unique_ptr<Store>> stores;
    auto& s = stores[backend];
    if (!s) s = std::make_unique<Store>(backend);
    return s.get();
}

void report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["p50_ms"] = ms[ms.size() / 2];
    // With 300 samples this is index 297, and p50 is index 150.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
}

void pages(benchmark::State& state, const std::string& backend, const std::string& list, bool deep, bool http) {
    if (backend == "postgres" && Store::pgUrl().empty()) {
        state.SkipWithError("no PostgreSQL: set WRECKDOLL_BENCH_PG (or WRECKDOLL_TEST_PG)");
        return;
    }
    // Filling the store and walking to page 99 happen here, outside the timed loop.
    Store* s = store(backend);
    std::string after = deep ? s->deepCursor[list] : "";
    std::string target = "/v1/levels?list=" + list + "&q=saw&limit=7" + (after.empty() ? "" : "&after=" + after);
    std::vector<double> ms;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        size_t shown = 0;
        if (http) {
            // The HTTP time also covers parsing the reply's JSON.
            auto r = s->client->Get(target.c_str());
            if (!r || r->status != 200) state.SkipWithError("the page failed");
            else shown = json::parse(r->body)["documents"].size();
        } else {
            shown = s->lists->page(Caller{}, list, "saw", Store::next(after), 7)["documents"].size();
        }
        if (shown != 7) state.SkipWithError("a page of fewer than 7 levels");
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    report(state, ms);
}

int registerAll() {
    for (std::string backend : {"sqlite", "postgres"})
        for (std::string list : {"new", "best", "popular", "search"})
            for (bool deep : {false, true})
                for (bool http : {false, true}) {
                    std::string name =
                        "BM_LevelPage_" + backend + "_" + list + (deep ? "_page99" : "_page1") + (http ? "_server" : "_query");
                    // Captures by copy, because the benchmark runs after these loop variables are
                    // gone.
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [=](benchmark::State& st) { pages(st, backend, list, deep, http); })
                        ->Iterations(300)
                        ->Unit(benchmark::kMillisecond);
                }
    return 0;
}

// Initializing this constant registers the benchmarks before `main` starts.
const int kRegistered = registerAll();

} // namespace
