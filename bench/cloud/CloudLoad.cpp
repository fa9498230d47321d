// Load generator for the cloud backend: many concurrent players mixing leaderboard submissions,
// board reads and level votes for a bounded time (or, with `--mix levels`, browsing the online
// levels' lists, playing and rating among --filler levels), first through the server over loopback, then
// the same operations straight on the database by one caller per database connection (the
// database's own speed, uncrowded, on the same connections). Prints both side by side with
// throughput, p50/p99 latencies and CPU per operation, and checks afterwards that every count adds
// up (no lost update). Loopback only; stops by itself.
#include "cloud/CpuTime.h"
#include "cloud/Crowd.h"
#include "cloud/DirectOps.h"
#include "cloud/LevelFill.h"
#include "server/cloud/CloudServer.h"
#include "server/cloud/DailyTally.h"
#include "server/cloud/FileService.h"
#include "server/cloud/LevelIndex.h"
#include "server/cloud/LevelLists.h"
#include "server/cloud/PostgresConnection.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <latch>
#include <map>
#include <random>
#include <thread>

using namespace wd::cloud;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
// Set before main runs; answered() prints the time since then, which tells a failure in the
// opening rush from a later one.
Clock::time_point gStart = Clock::now();

namespace {

// The defaults of a run; parse() overrides them and clamps the numbers to ranges one machine can
// carry.
struct Options {
    std::string backend = "sqlite";
    std::string postgres;
    int clients = 200;
    int seconds = 60;
    // The limit applies to each phase separately and is shared by all its callers.
    long maxRequests = 3000000;
    int idle = 1000;            // connections held open doing nothing during the server phase
    int trickling = 64;         // connections sending a header line every 4 s, never finishing
    int downloads = 64;         // parallel downloads of an 8 MB file afterwards
    int uploads = 64;           // parallel uploads of an 8 MB file each, after the downloads
    int ioThreads = 8;          // the server's connection threads
    int thinkMs = 0;            // a player's pause between requests (0: back to back)
    int workers = 16;           // the server's request threads
    int connections = 16;       // the database connections of both phases
    std::string mix = "scores"; // scores: the leaderboards' mix; levels: browse, play and rate
    int filler = 10000;         // levels beside the voted ones, for the lists of the levels mix
    std::string report;
};

// kOps is the count and sizes the latency arrays. kOpNames follows the same order, so a new
// operation needs a name at the same position, a share in runPhase's mix and a case in both
// runners.
enum Op { TotalScore, TopScore, BoardRead, Vote, Play, Browse, kOps };
const char* kOpNames[] = {"total-score submission", "top-score submission", "board read (top 10)", "level vote",
                          "level play count",       "level list page"};
const char* kLists[] = {"new", "best", "popular", "search"};
// "Double Stairs" has a space, so a level's name must be escaped before it goes into a URL. The
// logs and the direct phase use the plain name.
const std::vector<std::string> kLevels = {"Hill", "Double Stairs", "Loop", "Canyon", "Spikes"};
// The levels that are voted on and played. They are few on purpose of the check: many callers meet
// on the same row, where a lost update would show.
constexpr int kOnlineLevels = 20;

// Builds a fixed id in UUID form from a number: 0 gives 00000001-0000-4000-8000-000000000001 and
// 19 starts with 00000014. The text is 36 characters, so it fits the buffer with its terminator.
std::string levelId(int i) {
    char text[40];
    snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", i + 1, i + 1);
    return text;
}

// What one player (one thread) sent, to check the stored counts against afterwards.
struct PlayerLog {
    // Scores are whole numbers, which doubles add without rounding, so verify() can compare these
    // sums exactly.
    std::map<std::string, double> total; // board level -> sum of distinct runs
    std::map<std::string, double> best;
    std::map<int, int> vote; // online level -> last rating
    // Counts the accepted plays; verify() reduces them to one per player and level before
    // comparing.
    std::map<int, int64_t> plays;
    std::string list, cursor; // the list being browsed and the cursor of its next page
    // In microseconds, one list per operation. A log belongs to one thread while a phase runs, so
    // adding to it needs no lock.
    std::vector<float> latency[kOps];
    long errors = 0;
    long retries = 0;
};

// The logs of one phase merged after its threads have ended. Times are kept by operation and once
// more in `all`, for the overall percentiles.
struct PhaseResult {
    std::string name;
    int callers = 0;
    double seconds = 0;
    long requests = 0;
    long errors = 0;
    std::vector<float> latency[kOps];
    std::vector<float> all;
};

// CPU seconds so far: the whole process, the server's threads in it, and the database server.
struct CpuSample {
    // These are running totals, so a figure only has meaning as the difference of two samples.
    double process = 0, server = 0, database = 0;
};

// The local PostgreSQL server's postmaster, so its processes' CPU time can be read; 0 when unknown.
int postmasterOf(const std::string& url) {
    // Asks the server for its data folder and reads the process number at the start of the
    // postmaster.pid file there. A setting this user may not see, an unreadable file or a failed
    // connection all end in 0.
    try {
        auto rows = PostgresConnection(url).query("SELECT setting FROM pg_settings WHERE name = 'data_directory'");
        int pid = 0;
        if (!rows.empty() && rows[0][0]) std::ifstream(*rows[0][0] + "/postmaster.pid") >> pid;
        return pid;
    } catch (const std::exception&) {
        return 0;
    }
}

// Server threads are told apart from the players' threads in the same process by the thread name
// given here.
CpuSample cpuNow(int postmaster) {
    return CpuSample{bench::processCpuSeconds(), bench::threadsCpuSeconds("wd-http"), bench::postgresCpuSeconds(postmaster)};
}

// Microseconds of CPU per operation between two samples.
json cpuPerOperation(const CpuSample& from, const CpuSample& to, long operations, bool serverPhase) {
    // Dividing seconds by millions of operations gives microseconds for each: 30 CPU seconds over
    // 100,000 operations is 30 / 0.1 = 300. At least one operation is assumed, to avoid dividing
    // by zero.
    double n = double(std::max(1L, operations)) / 1e6;
    double server = to.server - from.server;
    // The process total includes the server's threads, so their share is taken off to leave what
    // the callers used.
    json cost{{"callers_us", (to.process - from.process - server) / n}};
    if (serverPhase) cost["server_us"] = server / n;
    // A negative sample stands for an unknown database time and becomes null, which keeps it apart
    // from a true zero. SQLite works inside this process, so its time is already in the other
    // figures.
    cost["database_us"] = from.database < 0 ? json() : json((to.database - from.database) / n);
    return cost;
}

// Finds one rank without sorting the whole list, but reorders v, hence the non-const reference.
// 150 values at p = 0.99 give index 148; the min keeps p = 1 inside the list.
double percentile(std::vector<float>& v, double p) {
    if (v.empty()) return 0;
    size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

// True for a 200 answer; the first failures are described on standard error.
bool answered(const httplib::Result& r) {
    if (r && r->status == 200) return true;
    // Shared by all callers, so it is atomic. After five messages failures are only counted, as a
    // broken server would otherwise flood the terminal.
    static std::atomic<int> shown{0};
    if (shown++ < 5) {
        if (r) std::cerr << "request failed: HTTP " << r->status << " " << r->body << "\n";
        else
            std::cerr << "request failed: " << httplib::to_string(r.error()) << " after "
                      << std::chrono::duration<double>(Clock::now() - gStart).count() << " s\n";
    }
    return false;
}

using OpRunner = std::function<bool(Op op, PlayerLog& log, int player, std::mt19937& rng)>;

// Every caller first gets ready (connects), then all start together and run until the deadline or
// until the shared request budget is spent.
PhaseResult runPhase(const std::string& name, int callers, const Options& o, std::vector<PlayerLog>& logs, const OpRunner& run,
                     const std::function<void()>& prepare) {
    // One budget for all callers: each takes a unit before an operation, so the phase as a whole
    // stops at maxRequests.
    std::atomic<long> budget{o.maxRequests};
    // One place more than there are callers, for this thread: nobody starts until it too has
    // arrived.
    std::latch ready(callers + 1);
    // A plain variable is enough, since it is written before this thread reaches the latch and
    // read by the callers after they leave it.
    Clock::time_point deadline;
    std::vector<std::thread> threads;
    for (int p = 0; p < callers; ++p) {
        // p is copied because the loop goes on changing it. The rest is captured by reference,
        // which holds because the threads are joined before this function returns.
        threads.emplace_back([&, p] {
            // Runs on the caller's own thread, which connect relies on to fill that thread's
            // client.
            if (prepare) prepare();
            ready.arrive_and_wait();
            // A fixed seed for each caller repeats its random choices from run to run, and also
            // between the two phases.
            std::mt19937 rng(unsigned(p * 7919 + 17));
            std::uniform_int_distribution<int> pick(0, 99);
            // fetch_sub returns the value before the subtraction, so the last unit is still used.
            // At the end the budget drops below zero, once at most for each caller.
            while (Clock::now() < deadline && budget.fetch_sub(1) > 0) {
                int r = pick(rng);
                // r is 0 to 99, so the limits read as running percentages. Levels: 60 browse, 20
                // play, 20 vote. Scores: 30 total, 15 top, 35 board reads, 12 votes, 8 plays.
                Op op = o.mix == "levels" ? (r < 60   ? Browse
                                             : r < 80 ? Play
                                                      : Vote)
                        : r < 30          ? TotalScore
                        : r < 45          ? TopScore
                        : r < 80          ? BoardRead
                        : r < 92          ? Vote
                                          : Play;
                auto t0 = Clock::now();
                bool ok = run(op, logs[size_t(p)], p, rng);
                float us = std::chrono::duration<float, std::micro>(Clock::now() - t0).count();
                // Failed operations are timed too. An operation that repeats its request, as a
                // total-score submission sometimes does, counts as one with the time of both.
                logs[size_t(p)].latency[op].push_back(us);
                if (!ok) ++logs[size_t(p)].errors;
                // The pause lies outside the measured latency but inside the phase, so it lowers
                // the throughput and leaves the percentiles alone.
                if (o.thinkMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.thinkMs));
            }
        });
    }
    // This has to come before the arrival at the latch below, which is what makes the value
    // visible to the callers.
    deadline = Clock::now() + std::chrono::seconds(o.seconds) + std::chrono::milliseconds(50);
    auto start = Clock::now();
    ready.arrive_and_wait();
    // Once all have ended, the logs can be read here without locking.
    for (auto& t : threads) t.join();
    PhaseResult result;
    result.name = name;
    result.callers = callers;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& log : logs) {
        result.errors += log.errors;
        for (int op = 0; op < kOps; ++op) {
            // Operations are counted by their latency samples, so failed ones are included and
            // `errors` is a part of this number.
            result.requests += long(log.latency[op].size());
            result.latency[op].insert(result.latency[op].end(), log.latency[op].begin(), log.latency[op].end());
            result.all.insert(result.all.end(), log.latency[op].begin(), log.latency[op].end());
            // The samples now live in the result. The sums, votes and plays stay in the log,
            // because verify() needs them.
            log.latency[op].clear();
        }
    }
    return result;
}

// Takes the result by non-const reference since percentile() reorders its lists. Latencies are
// held in microseconds and divided by 1000 to be reported in milliseconds.
json describe(PhaseResult& r) {
    json ops = json::object();
    for (int op = 0; op < kOps; ++op)
        ops[kOpNames[op]] = {{"count", r.latency[op].size()},
                             {"p50_ms", percentile(r.latency[op], 0.5) / 1000},
                             {"p99_ms", percentile(r.latency[op], 0.99) / 1000}};
    return json{{"phase", r.name},
                {"callers", r.callers},
                {"seconds", r.seconds},
                {"operations", r.requests},
                {"errors", r.errors},
                {"throughput_per_s", double(r.requests) / r.seconds},
                {"p50_ms", percentile(r.all, 0.5) / 1000},
                {"p99_ms", percentile(r.all, 0.99) / 1000},
                {"by_operation", ops}};
}

// Checks the stored documents against what the players sent; prints every mismatch.
bool verify(const std::string& name, std::vector<PlayerLog>& logs, const std::vector<std::string>& users,
            const std::function<json(const std::string& path)>& read, const std::string& boardBase) {
    // Counts all mismatches but prints the first ten, so one systematic error does not bury the
    // output.
    long mismatches = 0;
    auto report = [&](const std::string& what) {
        if (++mismatches <= 10) std::cerr << name << ": " << what << "\n";
    };
    // Plays and votes of a level come from many players, so they are gathered over all logs first
    // and compared for each level further down. Scores belong to one player and are compared at
    // once.
    std::map<int, int64_t> plays;
    std::map<int, std::vector<int>> votes;
    for (size_t p = 0; p < logs.size(); ++p) {
        for (auto& [level, sum] : logs[p].total) {
            json doc = read(boardBase + "total_score/" + level + "/" + users[p]);
            // -1 stands for a missing document or field. Scores are never negative, so it cannot
            // be taken for a real sum.
            double stored = doc.is_null() ? -1 : doc.value("Score", -1.0);
            if (stored != sum)
                report("total " + level + "/" + users[p] + " " + std::to_string(stored) + " != " + std::to_string(sum));
        }
        for (auto& [level, best] : logs[p].best) {
            json doc = read(boardBase + "top_score/" + level + "/" + users[p]);
            // The best is an exact whole number as well, so any difference at all is a mismatch.
            if (doc.is_null() || doc.value("Score", -1.0) != best) report("top " + level + "/" + users[p]);
        }
        // A player's plays of a level count once a day.
        for (auto& [level, n] : logs[p].plays) plays[level] += n > 0 ? 1 : 0;
        // The log holds a player's last rating of a level, so a player who voted three times adds
        // one voter here.
        for (auto& [level, rating] : logs[p].vote) votes[level].push_back(rating);
    }
    // All online levels are checked, including those nobody touched: their maps give no plays and
    // no votes, and the stored values must still be the starting ones.
    for (int i = 0; i < kOnlineLevels; ++i) {
        json doc = read("level_editor/" + levelId(i));
        if (doc.is_null()) {
            report("level " + levelId(i) + " missing");
            continue;
        }
        int64_t expectPlays = plays[i];
        int64_t voters = int64_t(votes[i].size());
        // Levels start with 20 ratings averaging 3.0, which add up to 60. Two voters giving 5 and
        // 4 make 69 / 22, about 3.14, with RateTime 22. main() has to create the levels with these
        // same values in both phases.
        double sum = 60;
        for (int v : votes[i]) sum += v;
        if (doc.value("Popular", int64_t(-1)) != expectPlays) report("Popular of level " + std::to_string(i));
        if (doc.value("RateTime", int64_t(-1)) != 20 + voters) report("RateTime of level " + std::to_string(i));
        // The average may be stored rounded or built up step by step, so a small difference is
        // allowed, unlike for the counts.
        if (std::abs(doc.value("Rate", -1.0) - sum / double(20 + voters)) > 0.02) report("Rate of level " + std::to_string(i));
    }
    std::cout << name << ": " << (mismatches ? std::to_string(mismatches) + " counts do NOT add up" : "every count adds up")
              << "\n";
    return mismatches == 0;
}

// Reads the options over the defaults; false makes main() exit with 2.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it. At the end of the line it gives an
        // empty text, which atoi reads as 0 and the clamp lifts to the option's lowest value: a
        // trailing --clients means 1.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--backend") o.backend = next();
        else if (a == "--database") o.postgres = next();
        else if (a == "--clients") o.clients = std::clamp(std::atoi(next().c_str()), 1, 1000);
        else if (a == "--seconds") o.seconds = std::clamp(std::atoi(next().c_str()), 1, 600);
        else if (a == "--max-requests") o.maxRequests = std::max(1L, std::atol(next().c_str()));
        else if (a == "--report") o.report = next();
        else if (a == "--idle") o.idle = std::clamp(std::atoi(next().c_str()), 0, 5000);
        else if (a == "--trickling") o.trickling = std::clamp(std::atoi(next().c_str()), 0, 1000);
        else if (a == "--think-ms") o.thinkMs = std::clamp(std::atoi(next().c_str()), 0, 10000);
        else if (a == "--workers") o.workers = std::clamp(std::atoi(next().c_str()), 0, 1024);
        else if (a == "--connections") o.connections = std::clamp(std::atoi(next().c_str()), 1, 256);
        else if (a == "--io-threads") o.ioThreads = std::clamp(std::atoi(next().c_str()), 1, 64);
        else if (a == "--downloads") o.downloads = std::clamp(std::atoi(next().c_str()), 0, 256);
        else if (a == "--uploads") o.uploads = std::clamp(std::atoi(next().c_str()), 0, 256);
        else if (a == "--mix") o.mix = next();
        else if (a == "--filler") o.filler = std::clamp(std::atoi(next().c_str()), 0, 1000000);
        else {
            std::cerr
                << "usage: cloud_load [--backend sqlite|postgres] [--database postgresql://...] "
                   "[--clients N] [--seconds S] [--max-requests N] [--idle N] [--trickling N] [--downloads N] [--uploads N] "
                   "[--io-threads N] [--workers N] [--connections N] [--think-ms N] [--mix scores|levels] [--filler N] "
                   "[--report FILE]\n";
            return false;
        }
    }
    if (o.backend == "postgres" && o.postgres.empty()) {
        std::cerr << "cloud_load: --backend postgres needs --database (or WRECKDOLL_TEST_PG)\n";
        return false;
    }
    // Also applies when the sqlite backend is chosen, because main() has already put the
    // environment's URL into this option.
    if (o.postgres.find("127.0.0.1") == std::string::npos && o.postgres.find("localhost") == std::string::npos &&
        !o.postgres.empty()) {
        std::cerr << "cloud_load: the database must be on this machine (127.0.0.1 or localhost)\n";
        return false;
    }
    // Any other backend or mix is refused here, so the rest of the program can treat both as a
    // choice of two.
    return (o.backend == "sqlite" || o.backend == "postgres") && (o.mix == "scores" || o.mix == "levels");
}

// The next page of the list a player browses: a new list from its first page now and then, else
// the page after the last one.
std::pair<std::string, std::optional<std::string>> nextPage(PlayerLog& log, std::mt19937& rng) {
    // The cursor is empty before the first page and after the last one; otherwise one call in four
    // drops the current list.
    if (log.cursor.empty() || rng() % 4 == 0) {
        // The list is remembered in the log because the cursor saved later belongs to this list
        // and has to be sent with it.
        log.list = kLists[rng() % std::size(kLists)];
        return {log.list, std::nullopt};
    }
    return {log.list, log.cursor};
}

} // namespace

// Runs the server phase, checks it, adds the file transfers, then runs the direct phase on the
// same database and compares the two. Exits with 2 for bad options, 1 for a failed setup, count or
// request, and 0 otherwise.
int main(int argc, char** argv) {
    Options o;
    // Read before the options are parsed, so that --database replaces it.
    if (const char* pg = std::getenv("WRECKDOLL_TEST_PG")) o.postgres = pg;
    if (!parse(argc, argv, o)) return 2;

    auto folder = std::filesystem::temp_directory_path() / ("wd-cloud-load-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    std::string schema, target;
    if (o.backend == "postgres") {
        schema = "load" + std::to_string(std::random_device{}());
        PostgresConnection(o.postgres).script("CREATE SCHEMA " + schema);
        // The server and the direct phase both connect with this URL, which places them in the
        // same schema. The '=' within the option's value is escaped as %3D.
        target = o.postgres + (o.postgres.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    }

    ServerOptions so;
    so.port = 0;
    so.dataFolder = folder.string();
    so.database = target;
    so.threads = o.workers; // connections hold no thread: workers only keep the database connections busy
    so.databaseConnections = o.connections;
    so.levelNames = kLevels;
    // The players, downloaders and uploaders all connect from 127.0.0.1 (the crowd from addresses
    // of its own): one address's caps would hold them back.
    so.maxConnectionsPerAddress = 2000;
    // ... and so would share one address's daily sign-ups and stored bytes.
    so.signupsPerAddress = 1000000;
    so.uploadBytesPerAddress = int64_t(1) << 40;
    // All the players share one address, so that address may use as much body memory as the whole
    // server.
    so.bodyMemoryPerAddressMiB = so.bodyMemoryMiB;
    so.ioThreads = o.ioThreads;
    so.tokenRate = 0;
    so.anonRate = 0;
    so.seasonTimer = false;
    CloudServer server(so);
    std::string error;
    if (!server.start(&error)) {
        std::cerr << "cloud_load: " << error << "\n";
        return 1;
    }
    int port = server.port();

    // Players and the online levels they vote on.
    std::vector<std::string> users, tokens;
    {
        // The block closes this client's connection before the load begins.
        httplib::Client setup("127.0.0.1", port);
        for (int p = 0; p < o.clients; ++p) {
            auto r = setup.Post("/v1/documents/user", json{{"fields", {{"PlayerName", "Load " + std::to_string(p)}}}}.dump(),
                                "application/json");
            if (!r || r->status != 200) {
                std::cerr << "cloud_load: cannot create players\n";
                return 1;
            }
            auto body = json::parse(r->body);
            // users and tokens run in parallel: the position is the player's number, which is also
            // the caller's number in the phases and the index of its log.
            users.push_back(body["id"]);
            tokens.push_back(body["token"]);
        }
        for (int i = 0; i < kOnlineLevels; ++i) {
            // Rate, RateTime and Popular are the starting values verify() counts from. The times
            // lie one second apart, so the levels have a definite order by time.
            json record{{"LevelDataLocation", "level_editor/" + levelId(i)},
                        {"LevelName", "Load level " + std::to_string(i)},
                        {"Owner", "Load"},
                        {"Rate", 3.0},
                        {"RateTime", 20},
                        {"Popular", 0},
                        {"Time", {{"$timestamp", {{"seconds", 1700000000 + i}}}}}};
            // Player 0 creates all the online levels; the download file below is sent with the
            // same token for that reason.
            httplib::Headers auth{{"Authorization", "Bearer " + tokens[0]}};
            auto r = setup.Put(("/v1/documents/level_editor/" + levelId(i)).c_str(), auth, json{{"fields", record}}.dump(),
                               "application/json");
            if (!r || r->status != 200) {
                std::cerr << "cloud_load: cannot create levels\n";
                return 1;
            }
        }
    }
    if (o.mix == "levels") bench::fillLevels(server.database(), o.filler);
    std::cout << "cloud_load: " << o.backend << ", " << o.clients << " clients, " << o.seconds << " s per phase, " << o.mix
              << " mix\n";

    // Phase 1: through the server.
    std::vector<PlayerLog> serverLogs(size_t(o.clients));
    // Each thread that names this variable gets its own client, and the lambdas below use that of
    // the thread running them. It is null until connect has run there, so this main thread must
    // not use it.
    thread_local std::unique_ptr<httplib::Client> client;
    // Connect before the clock starts; a burst of 200 connections can overflow the listen queue,
    // so a refused first request is simply tried again.
    auto connect = [&] {
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_read_timeout(60, 0);
        // The waits grow by 20 ms, from 20 ms to 1 s, so 50 attempts allow for about 25 seconds of
        // waiting. After that the caller starts regardless and what fails is counted as an error.
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto r = client->Get("/v1/ping");
            if (r && r->status == 200) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * (attempt + 1)));
        }
    };
    // Performs one operation over HTTP and notes it in the player's log only when the server
    // confirmed it, since verify() takes the log as what must be stored.
    auto viaServer = [&](Op op, PlayerLog& log, int p, std::mt19937& rng) -> bool {
        httplib::Headers auth{{"Authorization", "Bearer " + tokens[size_t(p)]}};
        const std::string& level = kLevels[rng() % kLevels.size()];
        std::string board = "/v1/documents/leadearboard/data/season1/";
        auto patch = [&](const std::string& path, const json& body) {
            auto r = client->Patch(path.c_str(), auth, body.dump(), "application/json");
            return answered(r);
        };
        // Turns "Double Stairs" into "Double%20Stairs" for the path.
        std::string levelSegment = httplib::detail::encode_query_param(level);
        switch (op) {
        case TotalScore: {
            double score = double(rng() % 10000);
            // The run id marks a submission, so that sending it again can be recognised as the
            // same run.
            std::string run = "run-" + std::to_string(p) + "-" + std::to_string(rng());
            json body{{"createIfMissing", true},
                      {"transforms", json::array({{{"op", "increment"}, {"field", "Score"}, {"value", score}, {"runId", run}}})}};
            bool ok = patch(board + "total_score/" + levelSegment + "/" + users[size_t(p)], body);
            // About one submission in twenty is sent twice with the same run id. The score is
            // added to the log once, so verify() finds out if the server counted the repeat.
            if (ok && rng() % 20 == 0) { // a client retrying after a lost answer
                ++log.retries;
                ok = patch(board + "total_score/" + levelSegment + "/" + users[size_t(p)], body);
            }
            if (ok) log.total[level] += score;
            return ok;
        }
        case TopScore: {
            double score = double(rng() % 100000);
            // A maximum carries no run id: applying the same score twice gives the same result.
            json body{{"createIfMissing", true},
                      {"transforms", json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", score}}})}};
            bool ok = patch(board + "top_score/" + levelSegment + "/" + users[size_t(p)], body);
            // A level not yet in the map starts at 0, which no score is below.
            if (ok) log.best[level] = std::max(log.best[level], score);
            return ok;
        }
        case BoardRead: {
            std::string path = "/v1/query/leadearboard/data/season1/top_score/" + levelSegment + "?orderBy=Score&limit=10";
            auto r = client->Get(path.c_str(), auth);
            return answered(r);
        }
        case Vote: {
            int level = int(rng() % kOnlineLevels);
            int rating = 1 + int(rng() % 5);
            bool ok = patch("/v1/documents/level_editor/" + levelId(level),
                            json{{"transforms", json::array({{{"op", "vote"}, {"value", rating}}})}});
            // Overwrites the earlier rating, matching the rule that a player has one vote on a
            // level and the last one counts.
            if (ok) log.vote[level] = rating;
            return ok;
        }
        case Browse: {
            auto [list, after] = nextPage(log, rng);
            std::string path = "/v1/levels?list=" + list + "&q=load&limit=7" + (after ? "&after=" + *after : "");
            auto r = client->Get(path.c_str(), auth);
            // A failed page leaves the cursor as it was, so the player can go on from the same
            // place.
            if (!answered(r)) return false;
            json next = json::parse(r->body)["next"];
            // After the last page `next` is not a text; the empty cursor then makes nextPage()
            // begin a new list.
            log.cursor = next.is_string() ? next.get<std::string>() : "";
            return true;
        }
        // This is Play. Repeats by the same player are sent too, and Popular is expected to rise
        // once for them.
        default: {
            int level = int(rng() % kOnlineLevels);
            bool ok = patch("/v1/documents/level_editor/" + levelId(level),
                            json{{"transforms", json::array({{{"op", "increment"}, {"field", "Popular"}, {"value", 1}}})}});
            if (ok) ++log.plays[level];
            return ok;
        }
        }
    };
    // The crowd of idle and trickling connections stays on through the whole server phase.
    bench::Crowd crowd(port, o.idle, o.trickling);
    crowd.start();
    double rssBefore = bench::residentMiB();
    // Starting the peak afresh here ties it to the server phase and leaves out the setup before
    // it.
    bench::resetPeak();
    int postmaster = o.backend == "postgres" ? postmasterOf(o.postgres) : 0;
    // The two samples stand right around the phase, so neither the setup nor verify()'s own reads
    // are charged to the operations.
    CpuSample serverFrom = cpuNow(postmaster);
    PhaseResult viaHttp = runPhase("server", o.clients, o, serverLogs, viaServer, connect);
    json serverCpu = cpuPerOperation(serverFrom, cpuNow(postmaster), viaHttp.requests, true);
    double rssPeak = bench::peakMiB();
    // The crowd ends before the memory is read again, so rssAfter shows what remains once its
    // connections are gone.
    crowd.stop();
    double rssAfter = bench::residentMiB();
    long crowdReopened = crowd.reopened();
    // Opens a client of its own, since this thread has none. A failed read gives a null document,
    // which verify() reports as a mismatch.
    auto readOverHttp = [&](const std::string& path) -> json {
        httplib::Client reader("127.0.0.1", port);
        auto r = reader.Get(("/v1/documents/" + httplib::detail::encode_query_param(path)).c_str());
        // encode_query_param escapes '/', which the server decodes back into segments
        if (!r || r->status != 200) return json();
        return json::parse(r->body)["fields"];
    };
    bool serverOk = verify("server", serverLogs, users, readOverHttp, "leadearboard/data/season1/");

    // Parallel downloads of one 8 MB file: the server sends it in pieces, so its memory stays flat.
    json downloads = json::object();
    if (o.downloads > 0) {
        std::string bytes(8 * 1000 * 1000, 'x');
        std::string path = "/files/level_editor/" + levelId(0) + "/level_data.lvl";
        httplib::Client up("127.0.0.1", port);
        httplib::Headers auth{{"Authorization", "Bearer " + tokens[0]}};
        auto r = up.Put(("/v1/files/level_editor/" + levelId(0) + "/level_data.lvl").c_str(), auth, bytes, "level/online_level");
        // Without the stored file there is nothing to download, so the run ends here.
        if (!answered(r)) return 1;
        // Gives back this process's own copy of the file before the baseline is read; client and
        // server share one process, and so one memory figure.
        bytes = std::string();
        double before = bench::residentMiB();
        bench::resetPeak();
        std::atomic<long> whole{0};
        auto t0 = Clock::now();
        std::vector<std::thread> readers;
        for (int i = 0; i < o.downloads; ++i)
            readers.emplace_back([&] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(120, 0);
                for (int k = 0; k < 3; ++k) {
                    size_t got = 0;
                    // The receiver counts the bytes and drops them, so 64 readers do not hold 64
                    // files and the peak reflects the sending side.
                    auto res = client.Get(path.c_str(), [&](const char*, size_t n) {
                        got += n;
                        return true;
                    });
                    // A cut-off transfer can still carry status 200, so the full length is
                    // required as well.
                    if (res && res->status == 200 && got == 8000000) ++whole;
                    else answered(res);
                }
            });
        for (auto& t : readers) t.join();
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        downloads = json{{"parallel", o.downloads},
                         {"complete", whole.load()},
                         {"expected", 3 * o.downloads},
                         {"seconds", seconds},
                         {"rss_before_mib", before},
                         {"rss_peak_mib", bench::peakMiB()},
                         {"rss_after_mib", bench::residentMiB()}};
        // Each reader fetches the file three times, 192 downloads with the default 64; one
        // incomplete download fails the run.
        if (whole != 3 * o.downloads) serverOk = false;
    }

    // Parallel uploads of 8 MB each, every one to a level folder of its own: each streams into the
    // database piece by piece, so neither the server's memory nor any one transfer's grows with them.
    json uploads = json::object();
    if (o.uploads > 0) {
        constexpr size_t kFileBytes = 8 * 1000 * 1000;
        double before = bench::residentMiB();
        bench::resetPeak();
        std::atomic<long> stored{0};
        auto t0 = Clock::now();
        std::vector<std::thread> senders;
        // i is copied into the thread because the loop moves on while the thread starts.
        for (int i = 0; i < o.uploads; ++i)
            senders.emplace_back([&, i] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(120, 0);
                client.set_write_timeout(120, 0);
                // With fewer players than uploads the players are used again in turn: of 10
                // players, upload 12 belongs to player 2.
                size_t player = size_t(i) % users.size();
                httplib::Headers auth{{"Authorization", "Bearer " + tokens[player]}};
                // Numbers from 1000 on keep these files away from the 20 online levels, which the
                // checks still read later.
                std::string path = "level_editor/" + levelId(1000 + i) + "/level_data.lvl";
                // The sender makes its bytes as it goes, so its own memory stays out of the figure.
                static const std::string block(64 * 1024, 'u');
                auto res = client.Put(("/v1/files/" + path).c_str(), auth, kFileBytes,
                                      [](size_t offset, size_t length, httplib::DataSink& sink) {
                                          // httplib calls this again with the next offset until
                                          // the announced length has been sent. Pieces of at most
                                          // 65,536 bytes make 123 calls for 8,000,000 bytes, the
                                          // last one shorter.
                                          sink.write(block.data(), std::min(length, block.size()));
                                          (void)offset;
                                          return true;
                                      },
                                      "level/online_level");
                // An upload counts when the size in the server's answer equals what was sent, so a
                // shortened file is noticed.
                if (answered(res) && json::parse(res->body).value("size", uint64_t(0)) == kFileBytes) ++stored;
            });
        for (auto& t : senders) t.join();
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        uploads = json{{"parallel", o.uploads},
                       {"stored", stored.load()},
                       {"seconds", seconds},
                       {"largest_piece_held_bytes", server.files().peakUploadPieceBytes()},
                       {"rss_before_mib", before},
                       {"rss_peak_mib", bench::peakMiB()},
                       {"rss_after_mib", bench::residentMiB()}};
        if (stored != o.uploads) serverOk = false;
    }

    // Phase 2: the same mix straight on the database, on boards and levels of its own.
    auto direct = Database::open(server.database().dialect() == SqlDialect::Postgres ? target : folder.string() + "/cloud.sqlite",
                                 size_t(o.connections));
    // Puts the levels back to the starting values verify() assumes. The votes and plays must go
    // too, or a player from the first phase would count as having voted or played already.
    direct->transaction([&](SqlConnection& c) {
        c.query("DELETE FROM votes"); // the direct phase counts its own voters and players from zero
        c.query("DELETE FROM plays");
        for (int i = 0; i < kOnlineLevels; ++i) {
            StoredDocument d{"level_editor", levelId(i), json{{"Rate", 3.0}, {"RateTime", 20}, {"Popular", 0}}, users[0], 0};
            DocumentStore::put(c, d, nowMicros());
        }
    });
    std::vector<PlayerLog> directLogs(size_t(o.clients));
    LevelLists directLists(*direct);
    // A prefix of its own keeps these boards apart from the server phase's, so the score boards
    // need no clearing.
    std::string directBase = "direct/data/season1/";
    // The same operations as viaServer, without HTTP. The random draws follow the same order, so
    // in the scores mix a caller meets the same sequence as the player of that number did, as long
    // as its requests succeed.
    auto viaDatabase = [&](Op op, PlayerLog& log, int p, std::mt19937& rng) -> bool {
        const std::string& level = kLevels[rng() % kLevels.size()];
        try {
            switch (op) {
            case TotalScore: {
                double score = double(rng() % 10000);
                std::string run = "run-" + std::to_string(p) + "-" + std::to_string(rng());
                bench::directTotalScore(*direct, directBase + "total_score/" + level, users[size_t(p)], score, run);
                // The same share of repeated submissions as over HTTP, with the same run id, so
                // both phases do comparable work and are checked by the same rule.
                if (rng() % 20 == 0)
                    bench::directTotalScore(*direct, directBase + "total_score/" + level, users[size_t(p)], score, run);
                log.total[level] += score;
                return true;
            }
            case TopScore: {
                double score = double(rng() % 100000);
                bench::directTopScore(*direct, directBase + "top_score/" + level, users[size_t(p)], score);
                log.best[level] = std::max(log.best[level], score);
                return true;
            }
            case BoardRead: bench::directBoardRead(*direct, directBase + "top_score/" + level); return true;
            case Vote: {
                int lv = int(rng() % kOnlineLevels);
                int rating = 1 + int(rng() % 5);
                bench::directVote(*direct, levelId(lv), users[size_t(p)], rating);
                log.vote[lv] = rating;
                return true;
            }
            case Browse: {
                auto [list, after] = nextPage(log, rng);
                // Searches for the same word and takes pages of seven, like the server's path.
                json next = directLists.page(Caller{}, list, "load", after, 7)["next"];
                log.cursor = next.is_string() ? next.get<std::string>() : "";
                return true;
            }
            default: {
                int lv = int(rng() % kOnlineLevels);
                direct->transaction([&](SqlConnection& c) {
                    // The lock comes before the read: two callers that both read Popular = 5 would
                    // otherwise both write 6, and one play would be lost.
                    Database::lockKey(c, "level_editor/" + levelId(lv));
                    auto d = DocumentStore::get(c, "level_editor", levelId(lv));
                    // False means this player's play of the level was already counted today; the
                    // transaction then ends without touching Popular.
                    if (!LevelIndex::played(c, levelId(lv), users[size_t(p)], DailyTally::day(nowMicros()))) return;
                    d->fields["Popular"] = d->fields.value("Popular", int64_t(0)) + 1;
                    DocumentStore::put(c, *d, nowMicros());
                });
                // Logged even when it did not count, as over HTTP; verify() reduces repeated plays
                // to one.
                ++log.plays[lv];
                return true;
            }
            }
        } catch (const std::exception&) {
            // The direct calls report trouble by throwing, which is turned into the false that
            // runPhase counts as an error.
            return false;
        }
    };
    CpuSample directFrom = cpuNow(postmaster);
    // As many callers as connections: more would only queue for a connection and measure the wait.
    PhaseResult straight = runPhase("database", o.connections, o, directLogs, viaDatabase, nullptr);
    json directCpu = cpuPerOperation(directFrom, cpuNow(postmaster), straight.requests, false);
    auto readDirect = [&](const std::string& path) -> json {
        // The last part of the path is the document's id and the rest its collection:
        // "direct/data/season1/top_score/Hill/u7" splits before "u7".
        auto slash = path.rfind('/');
        std::optional<StoredDocument> d;
        direct->withConnection(
            [&](SqlConnection& c) { d = DocumentStore::get(c, path.substr(0, slash), path.substr(slash + 1)); });
        return d ? d->fields : json();
    };
    bool directOk = verify("database", directLogs, users, readDirect, directBase);

    json a = describe(viaHttp), b = describe(straight);
    a["cpu_per_operation"] = serverCpu;
    b["cpu_per_operation"] = directCpu;
    // What the server adds to the database's own work, players' HTTP clients left out (they are
    // the players' machines): server threads + database against the direct callers + database.
    double database = serverCpu["database_us"].is_null() ? 0.0 : serverCpu["database_us"].get<double>();
    double directDatabase = directCpu["database_us"].is_null() ? 0.0 : directCpu["database_us"].get<double>();
    // With 200 us in the server and 150 in the database, against 100 in the direct callers and 150
    // in the database, this is 350 / 250 = 1.4. The small lower bound prevents a division by zero.
    double cpuRatio = (serverCpu["server_us"].get<double>() + database) /
                      std::max(1e-9, directCpu["callers_us"].get<double>() + directDatabase);
    // Both cost ratios divide server by database, while throughput_ratio divides database by
    // server, so in all three a larger number means a slower server.
    json summary{
        {"backend", o.backend},
        {"clients", o.clients},
        {"database_callers", o.connections},
        {"database_connections", o.connections},
        {"think_ms", o.thinkMs},
        {"mix", o.mix},
        {"server", a},
        {"database", b},
        {"cost_ratio_p50", a["p50_ms"].get<double>() / std::max(1e-9, b["p50_ms"].get<double>())},
        {"cost_ratio_p99", a["p99_ms"].get<double>() / std::max(1e-9, b["p99_ms"].get<double>())},
        {"throughput_ratio", b["throughput_per_s"].get<double>() / std::max(1e-9, a["throughput_per_s"].get<double>())},
        {"cpu_cost_ratio", cpuRatio},
        {"counts_add_up", serverOk && directOk},
        {"crowd", {{"idle", o.idle}, {"trickling", o.trickling}, {"reopened_after_server_closed", crowdReopened}}},
        {"memory_mib", {{"before_server_phase", rssBefore}, {"peak_server_phase", rssPeak}, {"after_server_phase", rssAfter}}},
        {"downloads", downloads},
        {"uploads", uploads}};
    for (json* phase : {&a, &b}) {
        printf("%-9s %4d callers %9ld ops in %5.1f s  %8.0f ops/s  p50 %7.2f ms  p99 %7.2f ms  errors %ld\n",
               (*phase)["phase"].get<std::string>().c_str(), (*phase)["callers"].get<int>(), (*phase)["operations"].get<long>(),
               (*phase)["seconds"].get<double>(), (*phase)["throughput_per_s"].get<double>(), (*phase)["p50_ms"].get<double>(),
               (*phase)["p99_ms"].get<double>(), (*phase)["errors"].get<long>());
        for (auto& [op, v] : (*phase)["by_operation"].items())
            printf("    %-26s %8ld  p50 %7.2f ms  p99 %7.2f ms\n", op.c_str(), v["count"].get<long>(), v["p50_ms"].get<double>(),
                   v["p99_ms"].get<double>());
    }
    printf("server cost / database: p50 x%.2f, p99 x%.2f, throughput x%.2f lower\n", summary["cost_ratio_p50"].get<double>(),
           summary["cost_ratio_p99"].get<double>(), summary["throughput_ratio"].get<double>());
    // Gives -1 for a figure that is absent or null, so an unknown database time prints as -1
    // instead of failing the conversion.
    auto us = [](const json& v, const char* key) { return v.contains(key) && !v[key].is_null() ? v[key].get<double>() : -1.0; };
    printf("CPU per operation: server %.0f us + database %.0f us (players' HTTP clients %.0f us); straight on the "
           "database: callers %.0f us + database %.0f us; server cost x%.2f\n",
           us(serverCpu, "server_us"), us(serverCpu, "database_us"), us(serverCpu, "callers_us"), us(directCpu, "callers_us"),
           us(directCpu, "database_us"), cpuRatio);
    // The goals for the server against the uncrowded database on the same connections.
    double throughputShare = a["throughput_per_s"].get<double>() / std::max(1e-9, b["throughput_per_s"].get<double>());
    printf("against the database alone: CPU x%.2f (goal at most 1.3), throughput x%.2f (goal at least 0.6), "
           "server p99 %.1f ms (goal at most 20)\n",
           cpuRatio, throughputShare, a["p99_ms"].get<double>());
    printf("crowd: %d idle + %d trickling connections (%ld reopened after the server closed them)\n", o.idle, o.trickling,
           crowdReopened);
    printf("memory (whole process, players included): %.0f MiB before, %.0f MiB peak, %.0f MiB after the server phase\n",
           rssBefore, rssPeak, rssAfter);
    // The object stays empty when the transfers were switched off with 0, and the line is left
    // out; the same holds for the uploads.
    if (!downloads.empty())
        printf("downloads: %ld of %ld complete in %.1f s, memory %.0f MiB before, %.0f MiB peak, %.0f MiB after\n",
               downloads["complete"].get<long>(), downloads["expected"].get<long>(), downloads["seconds"].get<double>(),
               downloads["rss_before_mib"].get<double>(), downloads["rss_peak_mib"].get<double>(),
               downloads["rss_after_mib"].get<double>());
    if (!uploads.empty())
        printf("uploads: %ld of %d stored in %.1f s, at most %zu bytes held per transfer, memory %.0f MiB before, "
               "%.0f MiB peak, %.0f MiB after\n",
               uploads["stored"].get<long>(), o.uploads, uploads["seconds"].get<double>(),
               uploads["largest_piece_held_bytes"].get<size_t>(), uploads["rss_before_mib"].get<double>(),
               uploads["rss_peak_mib"].get<double>(), uploads["rss_after_mib"].get<double>());
    if (!o.report.empty()) {
        FILE* f = fopen(o.report.c_str(), "w");
        if (f) {
            fputs(summary.dump(2).c_str(), f);
            fclose(f);
        }
    }
    // The server and the direct connections both close before the schema is dropped and the folder
    // deleted, so neither is still in use then.
    server.stop();
    direct.reset();
    if (!schema.empty()) {
        try {
            // A schema that could not be dropped does not change the result of the run, and the
            // folder is still removed after it.
            PostgresConnection(o.postgres).script("DROP SCHEMA " + schema + " CASCADE");
        } catch (...) {}
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // Success needs matching counts in both phases, complete transfers and a server phase without
    // a failed request. Errors of the direct phase appear in the printed table.
    return serverOk && directOk && viaHttp.errors == 0 ? 0 : 1;
}
