#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wd::cloud {

// Settings of one server process, from the command line or set by the embedding game.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787; // 0: any free port (the embedded server)
    std::string dataFolder = "wreckdoll-cloud-data";
    std::string database;                        // "postgresql://..."; empty: SQLite file under dataFolder
    int threads = 16;                            // worker threads running requests (connections wait on none)
    int ioThreads = 8;                           // threads reading and writing connections, each its own share
    int databaseConnections = 0;                 // 0: SQLite one per request thread (at most 64), PostgreSQL at most 16
    double tokenRate = 50, tokenBurst = 200;     // requests per second per device token
    double anonRate = 100, anonBurst = 400;      // requests per second per address without a token
    int keepAliveSeconds = 5;                    // idle keep-alive connections close after this
    int requestSeconds = 10;                     // a request's head must arrive within this
    int minBodyBytesPerSecond = 8192;            // a body must arrive at least this fast,
    int bodyRateWindowSeconds = 10;              // averaged over each window of this length
    int maxConnections = 10000;                  // open connections in total (the longest-idle make room)
    int maxConnectionsPerAddress = 256;          // and from one address (behind a trusted proxy: its requests)
    int bodyMemoryMiB = 128;                     // request bodies in flight, in all
    int bodyMemoryPerAddressMiB = 8;             // and from one address
    std::set<std::string> trustedProxies;        // peers whose X-Real-IP names the player's address
    int64_t analyticsPerDevice = 2000;           // analytics events a day per device token
    int64_t analyticsPerAddress = 20000;         // and per address
    int64_t signupsPerAddress = 100;             // new players (device tokens) a day per address
    int64_t uploadBytesPerDevice = 64LL << 20;   // bytes of files a device may store a day
    int64_t uploadBytesPerAddress = 512LL << 20; // and an address
    int64_t storedBytesPerDevice = 256LL << 20;  // bytes of files one device may hold at once
    int uploadReservationSeconds = 3600;         // a new level's folder waits this long for its document
    int housekeepingSeconds = 60;                // sweeps of abandoned uploads' files and old plays; 0: at start only
    int64_t coinHoldSeconds = 24 * 3600;         // an upload's held coins can be claimed this long after it
    std::string levelCatalogue;                  // the game's catalogue.json; empty: the default one
    std::vector<std::string> levelNames;         // the built-in levels; empty: read from the catalogue
    bool seasonTimer = true;
    bool verifiedScores = false; // scores reach the boards only through runs a verifier accepted
    int seasonCheckSeconds = 30;
    int64_t clockOffsetSeconds = 0; // the season clock ahead of the machine's (tests); 0: the machine's

    // The SQLite file (when `database` is empty) or the PostgreSQL URL.
    std::string databaseTarget() const;

    // Parses "--listen ADDR", "--data DIR", "--database URL" and the rest; `rest` receives the
    // arguments that are not options (the subcommand and its words).
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::vector<std::string>* rest,
                                              std::string* error);
    static std::string usage();
};

} // namespace wd::cloud
