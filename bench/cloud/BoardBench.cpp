// The leaderboards at size, on PostgreSQL when WRECKDOLL_TEST_PG names a cluster (else SQLite):
// reading a board's top ten and the player's own row from a board of 1,000,000 entries, the
// player's place with five above and below, a run's submission (the best and the sum), and the
// season close of LEVELS boards of PLAYERS players each (WRECKDOLL_BENCH_CLOSE="LEVELS PLAYERS",
// default "10 100000"). Each benchmark reports its p99 over its iterations.
#include "server/cloud/CloudServer.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/PostgresConnection.h"
#include "server/cloud/SeasonCloser.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

using namespace wd::cloud;
using nlohmann::json;

namespace {

// The benchmarks' labels and the reader's half-way score assume this size, so they have to change
// with it. fill() gives row n the score (n * 7919) % 900000, which runs through all 900,000 scores
// before repeating, so a million rows hold 100,000 tied pairs.
constexpr int64_t kBoardEntries = 1'000'000;
// The read, standing and submission benchmarks spell this path out again in their URLs; a change
// here has to be made there as well.
const char* kBoard = "leadearboard/data/season1/top_score/Hill";

// A server on its own database: a fresh schema in the PostgreSQL cluster, or a SQLite folder.
struct Backend {
    std::filesystem::path folder;
    std::string base, schema;
    std::unique_ptr<CloudServer> server;

    // Brings up a server on storage that belongs to this object alone; the destructor takes both
    // away again. The random number in the folder's name keeps concurrent or earlier runs apart.
    explicit Backend(std::vector<std::string> levels) {
        folder = std::filesystem::temp_directory_path() / ("wd-board-bench-" + std::to_string(std::random_device{}()));
        ServerOptions o;
        // Port 0 lets the system pick a free port; clients ask server->port() for the real one.
        o.port = 0;
        o.dataFolder = folder.string();
        o.threads = 4;
        o.levelNames = std::move(levels);
        o.tokenRate = 0;
        o.anonRate = 0;
        o.seasonTimer = false;
        // The schema has to exist before the server starts, because the server's connections name
        // it as their search path.
        if (const char* pg = std::getenv("WRECKDOLL_TEST_PG")) {
            base = pg;
            schema = "bench" + std::to_string(std::random_device{}());
            PostgresConnection(base).script("CREATE SCHEMA " + schema);
            // The option is appended with '?' or '&' depending on whether the URL already has
            // parameters, and %3D is the escaped '=' inside its value. A base ending in "/test"
            // becomes "/test?options=-csearch_path%3Dbench42".
            o.database = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
        }
        server = std::make_unique<CloudServer>(o);
        std::string error;
        if (!server->start(&error)) throw std::runtime_error(error);
    }
    ~Backend() {
        // The server goes first, so that its database connections and files are closed before the
        // schema is dropped and the folder removed.
        server.reset();
        // A failed drop is swallowed because an exception leaving a destructor would end the
        // program. The error_code form of remove_all below avoids throwing for the same reason.
        if (!schema.empty()) try {
                PostgresConnection(base).script("DROP SCHEMA " + schema + " CASCADE");
            } catch (...) {}
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The schema's name doubles as the backend flag: it is filled in just when the PostgreSQL
    // variable is set.
    const char* name() const { return schema.empty() ? "SQLite" : "PostgreSQL"; }

    // `players` entries on each board under `prefix` + level, written in the database in bulk.
    void fill(const std::vector<std::string>& boards, int64_t players) {
        const bool pg = !schema.empty();
        for (const std::string& board : boards)
            server->database().transaction([&](SqlConnection& c) {
                // Scores spread with ties; score_at orders the ties.
                const std::string data =
                    pg ? "json_build_object('UserDataDocumentId', 'u' || n, 'Score', (n * 7919) % 900000)::text"
                       : "json_object('UserDataDocumentId', 'u' || n, 'Score', (n * 7919) % 900000)";
                // Both forms yield the numbers 1 to players as n. PostgreSQL needs the bigint
                // start, as n * 7919 passes the 32-bit range from n = 271,182 on and would raise
                // an error there.
                const std::string rows = pg ? "generate_series(1::bigint, " + std::to_string(players) + ") AS n"
                                            : "(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " +
                                                  std::to_string(players) + ") SELECT n FROM s)";
                // The rows go straight into the table, so k_score must repeat the expression used
                // for Score in the JSON. Rows 1 and 900,001 both score 7919 and differ in
                // score_at, which is n.
                c.query(
                    "INSERT INTO documents (collection, id, data, owner, k_score, score_at, updated_at) SELECT ?, 'u' || n, " +
                        data + (pg ? "::jsonb" : "") + ", 'u' || n, (n * 7919) % 900000, n, n FROM " + rows,
                    {board});
            });
        // After a bulk insert the planner has no fresh statistics for the table; without them the
        // timed queries could run on a badly chosen plan.
        if (pg) server->database().withConnection([](SqlConnection& c) { c.query("ANALYZE documents"); });
    }
};

// A signed-up player with one kept-open connection. The sign-up answer supplies the id, which is
// also the player's document id on a board, and the token sent with later requests.
struct Client {
    httplib::Client http;
    httplib::Headers auth;
    std::string user;
    explicit Client(int port) : http("127.0.0.1", port) {
        // Reusing the connection keeps the TCP handshake out of the samples, and switching off
        // Nagle's algorithm keeps small requests from waiting for earlier acknowledgements.
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        auto r = http.Post("/v1/documents/user", R"({"fields":{"PlayerName":"Bench"}})", "application/json");
        auto body = json::parse(r->body);
        user = body["id"];
        auth = {{"Authorization", "Bearer " + body["token"].get<std::string>()}};
    }
};

// Every iteration's wall time; the p99 goes into the benchmark's counters.
struct Latencies {
    std::vector<double> ms;
    void add(std::chrono::steady_clock::time_point since) {
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count());
    }
    void report(benchmark::State& state) {
        // With no samples, size() - 1 would wrap around and the indexing below would read past the
        // end.
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["p50_ms"] = ms[ms.size() / 2];
        // 2000 samples give index 1980, leaving 19 slower ones above it; a single sample gives
        // index 0.
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
};

// The members' order matters: backend is built before the client that connects to it, and is
// destroyed after it.
struct BigBoard {
    Backend backend{{"Hill"}};
    std::unique_ptr<Client> client;
    BigBoard() {
        backend.fill({kBoard}, kBoardEntries);
        client = std::make_unique<Client>(backend.server->port());
        // The reader has an entry half way down the board.
        auto r =
            client->http.Patch(("/v1/documents/" + std::string(kBoard) + "/" + client->user).c_str(), client->auth,
                               json{{"createIfMissing", true},
                                    {"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", 450000}}})}}
                                   .dump(),
                               "application/json");
        // Without this row the own-row and standing requests would have nothing to find. Scores
        // run from 0 to 899,999, so 450,000 puts the reader near place 500,000.
        if (!r || r->status != 200) throw std::runtime_error("cannot place the reader on the board");
    }
};

// Built on the first call and shared by the three board benchmarks. They call it ahead of their
// timing loops, so the million-row fill stays out of the figures.
BigBoard& bigBoard() {
    static BigBoard b;
    return b;
}

// One sample covers both requests, sent one after the other on the same connection, as a client
// showing the board would wait for them.
void BM_BoardTopTenAndOwnRow(benchmark::State& state) {
    BigBoard& b = bigBoard();
    state.SetLabel(std::string(b.backend.name()) + ", 1,000,000 entries");
    const std::string top = "/v1/query/" + std::string("leadearboard/data/season1/top_score/Hill") + "?orderBy=Score&limit=10";
    const std::string own = "/v1/documents/" + std::string(kBoard) + "/" + b.client->user;
    Latencies l;
    for (auto _ : state) {
        // The library reports averages, so the percentiles need a clock reading of their own in
        // each iteration.
        auto t = std::chrono::steady_clock::now();
        auto a = b.client->http.Get(top, b.client->auth);
        auto m = b.client->http.Get(own, b.client->auth);
        // An error answer can come back faster than a real read and would flatter the percentiles,
        // so it marks the benchmark as failed.
        if (!a || a->status != 200 || !m || m->status != 200) state.SkipWithError("read failed");
        l.add(t);
    }
    l.report(state);
}

// The reader's place, near 500,000, lies far beyond the 10,000 named in the label, so this
// measures a player deep in the board.
void BM_BoardStandingAroundMe(benchmark::State& state) {
    BigBoard& b = bigBoard();
    state.SetLabel(std::string(b.backend.name()) + ", 1,000,000 entries, place counted to 10,000");
    const std::string path = "/v1/standing/leadearboard/data/season1/top_score/Hill?user=" + b.client->user + "&around=5";
    Latencies l;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        auto a = b.client->http.Get(path, b.client->auth);
        if (!a || a->status != 200) state.SkipWithError("read failed");
        l.add(t);
    }
    l.report(state);
}

// Sends the two updates that follow a finished run. The submitted top score is n, from 0 to 1999,
// which stays below the stored 450,000, so the maximum leaves the best as it is.
void BM_RunSubmission(benchmark::State& state) {
    BigBoard& b = bigBoard();
    state.SetLabel(std::string(b.backend.name()) + ", top-score maximum and total-score increment");
    const std::string doc = "/v1/documents/leadearboard/data/season1/";
    int64_t n = 0;
    Latencies l;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        auto top = b.client->http.Patch(
            (doc + "top_score/Hill/" + b.client->user).c_str(), b.client->auth,
            json{{"createIfMissing", true}, {"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", n}}})}}
                .dump(),
            "application/json");
        // Only the top-score board was filled, so the first iteration creates this row and later
        // ones add to it. n goes up here, after the first request has used it, giving each
        // iteration a run id of its own.
        auto total = b.client->http.Patch(
            (doc + "total_score/Hill/" + b.client->user).c_str(), b.client->auth,
            json{
                {"createIfMissing", true},
                {"transforms",
                 json::array(
                     {{{"op", "increment"}, {"field", "Score"}, {"value", 100}, {"runId", "bench-run-" + std::to_string(n++)}}})}}
                .dump(),
            "application/json");
        if (!top || top->status != 200 || !total || total->status != 200) state.SkipWithError("submission failed");
        l.add(t);
    }
    l.report(state);
}

void BM_SeasonClose(benchmark::State& state) {
    int levels = 10;
    int64_t players = 100000;
    // The defaults hold for what the variable leaves out: "5" sets five levels and keeps 100,000
    // players.
    if (const char* size = std::getenv("WRECKDOLL_BENCH_CLOSE")) std::istringstream(size) >> levels >> players;
    for (auto _ : state) {
        // Building and filling the database takes far longer than a request and is not part of a
        // close, so the clock stands still meanwhile.
        state.PauseTiming();
        std::vector<std::string> names, boards;
        // Each level gets two boards, so the defaults make 20 boards with 2,000,000 entries.
        for (int i = 0; i < levels; ++i) {
            names.push_back("Level " + std::to_string(i));
            boards.push_back("leadearboard/data/season1/top_score/Level " + std::to_string(i));
            boards.push_back("leadearboard/data/season1/total_score/Level " + std::to_string(i));
        }
        // A new backend for each iteration means that the season to close is still open.
        auto backend = std::make_unique<Backend>(names);
        backend->fill(boards, players);
        state.SetLabel(std::string(backend->name()) + ", " + std::to_string(levels) + " levels x " + std::to_string(players) +
                       " players, both boards");
        state.ResumeTiming();
        auto closed = backend->server->seasonCloser().closeSeason(1, 2000000000);
        // An empty result and any season other than 1 both differ from this value, so either one
        // fails the benchmark.
        if (closed != std::optional<int64_t>(1)) state.SkipWithError("the season did not close");
        // Dropping the data is left untimed as well; the clock has to run again before the
        // iteration ends.
        state.PauseTiming();
        backend.reset();
        state.ResumeTiming();
    }
}

} // namespace

// Fixed counts give the percentiles a known number of samples, and keep the library from calling
// the function repeatedly to find a count.
BENCHMARK(BM_BoardTopTenAndOwnRow)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(BM_BoardStandingAroundMe)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(BM_RunSubmission)->Unit(benchmark::kMillisecond)->Iterations(2000);
// One iteration, because each one fills a whole database first.
BENCHMARK(BM_SeasonClose)->Unit(benchmark::kSecond)->Iterations(1);
