/*
 * Turns the server's command line into one `ServerOptions` value, starting from the struct's
 * defaults and overwriting fields as options are met. Words that are not options go in order to
 * `rest`, where the caller finds the subcommand. Each option is checked by itself as it is read,
 * and the first bad one ends the parse with a message, so a caller gets complete settings or none.
 * `databaseTarget` is asked afterwards and combines two of the fields. The usage text repeats
 * defaults and limits as plain words, so a changed option has to be changed there too.
 */
#include "server/cloud/ServerOptions.h"

#include "platform/base/ArgumentList.h"

namespace wd::cloud {

namespace {
using wd::ArgumentList;
// The output is an `int`, which is why options stored in wider or floating-point fields are read
// into a local first and converted after the range check.
constexpr auto parseInt = &ArgumentList::parseInt;
// Ten years either way.
constexpr int kMaxClockOffset = 3650 * 86400;

// Splits ADDR:PORT, with brackets around an address that has colons of its own: "[::1]:8787" has
// its bracket at index 4, so the host is the 3 characters from index 1, "::1", and the port text
// starts at index 6.
bool parseListen(const std::string& text, std::string& host, int& port) {
    std::string h, p;
    if (!text.empty() && text[0] == '[') {
        auto close = text.find(']');
        // The size test has to come before `text[close + 1]` is read; it also refuses "[::1]",
        // which has no port.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
        h = text.substr(1, close - 1);
        p = text.substr(close + 2);
    } else {
        // The last colon separates the port, so any earlier colons stay in the host.
        auto colon = text.rfind(':');
        if (colon == std::string::npos) return false;
        h = text.substr(0, colon);
        p = text.substr(colon + 1);
    }
    // ":8787" has no host and listens on all IPv4 interfaces, unlike leaving the option out, which
    // keeps the loopback default.
    if (h.empty()) h = "0.0.0.0";
    // Port 0 is accepted and stands for any free port. The host is assigned only after the port
    // has parsed.
    if (!parseInt(p, port, 0, 65535)) return false;
    host = h;
    return true;
}
} // namespace

// Worked out on each call rather than stored, so `--data` counts wherever it stands on the command
// line. With the default folder and no URL the result is "wreckdoll-cloud-data/cloud.sqlite".
std::string ServerOptions::databaseTarget() const { return database.empty() ? dataFolder + "/cloud.sqlite" : database; }

std::string ServerOptions::usage() {
    return "Usage: wreckdoll-cloud [options] [command]\n"
           "\n"
           "Serves the Wreckdoll cloud API (documents, files, remote settings, analytics, seasons).\n"
           "\n"
           "Commands:\n"
           "  serve                        run the server (the default)\n"
           "  settings list                print the remote settings\n"
           "  settings set KEY VALUE       set a remote setting\n"
           "  settings unset KEY           remove a remote setting\n"
           "  close-season N               close leaderboard season N now, if it is the current one\n"
           "  renormalise-ratings          set every level rated above 2 to 3 + 2 x min(Popular / 3000, 1)\n"
           "  reports [N]                  the N levels (default 50) with reports not yet looked at,\n"
           "                               hidden ones first, with their reasons\n"
           "  restore-level ID             list a reported level again (its reports so far count no more)\n"
           "  delete-level ID              delete a level with its files, votes and reports\n"
           "  usage [N]                    who uses how much: the N devices holding or having stored today\n"
           "                               the most bytes of files and the N addresses that stored the most\n"
           "                               today (default 20)\n"
           "  analytics [DAYS]             the analytics events of the last DAYS days (default 7) by day\n"
           "                               and name, and the newest 100 feedback messages\n"
           "\n"
           "Options:\n"
           "  --listen ADDR:PORT           address to listen on (default 127.0.0.1:8787)\n"
           "  --data DIR                   data folder: SQLite database, admin credential\n"
           "                               (default ./wreckdoll-cloud-data)\n"
           "  --database URL               use PostgreSQL (postgresql://...) instead of SQLite\n"
           "  --threads N                  worker threads running requests (default 16; connections\n"
           "                               take none, so more only helps a slow database)\n"
           "  --io-threads N               threads serving connections, each its own share of them\n"
           "                               (default 8)\n"
           "  --max-connections N          open connections in total (default 10000); at the cap the\n"
           "                               longest-idle connection is closed to make room for a new one\n"
           "  --max-connections-per-address N\n"
           "                               open connections from one address (default 256), the same way\n"
           "  --body-memory MIB            memory for request bodies in flight, in all (default 128);\n"
           "                               beyond it requests are answered 503 with Retry-After\n"
           "  --body-memory-per-address MIB\n"
           "                               and from one address (default 8)\n"
           "  --request-seconds N          a request's head must arrive within this (default 10)\n"
           "  --min-body-rate BYTES        a body must arrive at least this many bytes a second\n"
           "                               (default 8192), averaged over each window of\n"
           "  --body-rate-window N         N seconds (default 10); a slower body is answered 408\n"
           "  --trust-proxy ADDR           a reverse proxy on ADDR: no connection cap for it; the\n"
           "                               player's address (for rate limits, the per-address connection\n"
           "                               cap, counted in requests in flight, and body memory) from its\n"
           "                               X-Real-IP header; may be given more than once\n"
           "  --db-connections N           database connections (default: SQLite one per thread up to 64,\n"
           "                               PostgreSQL at most 16 per process)\n"
           "  --token-rate N               requests per second per device token (default 50)\n"
           "  --anon-rate N                requests per second per address without a token (default 100)\n"
           "  --signups-per-address N      new players a day from one address (default 100)\n"
           "  --upload-mib-per-device N    MiB of files a device may store a day (default 64)\n"
           "  --upload-mib-per-address N   MiB of files an address may store a day (default 512)\n"
           "  --stored-mib-per-device N    MiB of files one device may hold at once (default 256)\n"
           "  --upload-reservation-minutes N\n"
           "                               how long a new level's files wait for its document before\n"
           "                               they are removed (default 60)\n"
           "  --housekeeping-seconds N     how often abandoned uploads' files and old plays are swept\n"
           "                               (default 60; 0: only at start)\n"
           "  --coin-hold-seconds N        how long after an upload its held coins can be claimed\n"
           "                               (default 86400; a shorter one is for tests)\n"
           "  --levels FILE                the game's level catalogue (catalogue.json): its built-in\n"
           "                               levels are the boards that take scores, besides online levels\n"
           "                               (default $WRECKDOLL_ASSETS/data/catalogue.json, else the\n"
           "                               source tree's)\n"
           "  --no-season-timer            do not close seasons on schedule in this process\n"
           "  --verified-scores            scores reach the boards only through runs wreckdoll-verify accepted\n"
           "  --clock-offset-seconds N     run the season clock N seconds ahead of the machine's\n"
           "                               (negative: behind), for tests; never in production\n"
           "  --help                       show this text\n"
           "\n"
           "Several processes may serve one PostgreSQL database behind a reverse proxy: start each with\n"
           "its own --listen port, the same --database and admin credential, --trust-proxy with the\n"
           "proxy's address (rate limits then key on its X-Real-IP) and --no-season-timer on all but\n"
           "one. docs/cloud-server-operations.md describes it; docs/nginx-wreckdoll-cloud.conf is a\n"
           "tested nginx configuration.\n"
           "\n"
           "The admin credential is the environment variable WRECKDOLL_CLOUD_ADMIN_TOKEN or, when it is\n"
           "unset, the file admin-token in the data folder (created with a random value on first start).\n"
           "Admin HTTP endpoints take it as 'Authorization: Bearer <credential>':\n"
           "  PUT  /v1/admin/settings      {\"settings\": {\"key\": \"value\" | null}}\n"
           "  POST /v1/admin/close-season  {\"season\": N}: closes N if it is current\n"
           "  POST /v1/admin/renormalise-ratings\n"
           "  GET  /v1/admin/usage?limit=N  the usage report as JSON\n"
           "  GET  /v1/admin/analytics?days=N&feedback=M\n"
           "                               events by day and name, the newest M feedback messages\n";
}

// `rest` and `error` may both be null. On failure `rest` can already hold the words that came
// before the bad option, so use it only when a value is returned.
std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::vector<std::string>* rest,
                                                  std::string* error) {
    // A repeated option overwrites its earlier value, so the last one wins; `--trust-proxy` is the
    // exception and collects them.
    ServerOptions o;
    auto fail = [&](const std::string& why) -> std::optional<ServerOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    ArgumentList list(args);
    auto value = [&](std::string& out) { return list.value(out); };
    while (list.next()) {
        // Several branches look at `a` again after `value(v)` has taken the next argument, to
        // choose a field or word the error, so `current()` must still give the option's name at
        // that point.
        const std::string& a = list.current();
        std::string v;
        if (a == "--listen") {
            if (!value(v) || !parseListen(v, o.host, o.port)) return fail("--listen needs ADDR:PORT");
        } else if (a == "--data") {
            // An empty folder is refused because `databaseTarget` would turn it into
            // "/cloud.sqlite", a file at the root of the file system.
            if (!value(o.dataFolder) || o.dataFolder.empty()) return fail("--data needs a folder");
        } else if (a == "--database") {
            // `rfind` with position 0 can match only at the start, which makes it a prefix test.
            // Both spellings of the scheme pass and a file path does not: SQLite is chosen by
            // leaving the option out.
            if (!value(o.database) || (o.database.rfind("postgresql://", 0) != 0 && o.database.rfind("postgres://", 0) != 0))
                return fail("--database needs a postgresql:// URL");
        } else if (a == "--threads") {
            if (!value(v) || !parseInt(v, o.threads, 1, 1024)) return fail("--threads needs 1 to 1024");
        } else if (a == "--io-threads") {
            if (!value(v) || !parseInt(v, o.ioThreads, 1, 64)) return fail("--io-threads needs 1 to 64");
        } else if (a == "--max-connections") {
            if (!value(v) || !parseInt(v, o.maxConnections, 1, 1000000)) return fail("--max-connections needs 1 to 1000000");
        } else if (a == "--max-connections-per-address") {
            if (!value(v) || !parseInt(v, o.maxConnectionsPerAddress, 1, 1000000))
                return fail("--max-connections-per-address needs 1 to 1000000");
        } else if (a == "--body-memory" || a == "--body-memory-per-address") {
            // The conditional yields the field itself, not a copy, so `parseInt` writes straight
            // into the chosen one. The values stay in MiB; the upper limit of 65536 MiB is 2^36
            // bytes, so turning it into bytes needs 64-bit arithmetic.
            if (!value(v) || !parseInt(v, a == "--body-memory" ? o.bodyMemoryMiB : o.bodyMemoryPerAddressMiB, 1, 65536))
                return fail(a + " needs 1 to 65536 (MiB)");
        } else if (a == "--request-seconds") {
            if (!value(v) || !parseInt(v, o.requestSeconds, 1, 3600)) return fail("--request-seconds needs 1 to 3600");
        } else if (a == "--min-body-rate") {
            // The rate works together with the window below: the defaults ask for 8192 x 10 =
            // 81920 bytes in a window. At the upper limits, 2^30 x 3600, that product no longer
            // fits an `int`.
            if (!value(v) || !parseInt(v, o.minBodyBytesPerSecond, 0, 1 << 30))
                return fail("--min-body-rate needs a number of bytes a second (0: any rate)");
        } else if (a == "--body-rate-window") {
            if (!value(v) || !parseInt(v, o.bodyRateWindowSeconds, 1, 3600))
                return fail("--body-rate-window needs 1 to 3600 (seconds)");
        } else if (a == "--trust-proxy") {
            if (!value(v) || v.empty()) return fail("--trust-proxy needs an address");
            // The address is kept as typed, neither parsed nor resolved, and a repeated one is
            // stored once.
            o.trustedProxies.insert(v);
        } else if (a == "--db-connections") {
            // The minimum is 1, so the automatic choice that 0 stands for is had only by leaving
            // the option out.
            if (!value(v) || !parseInt(v, o.databaseConnections, 1, 1024)) return fail("--db-connections needs 1 to 1024");
        } else if (a == "--token-rate" || a == "--anon-rate") {
            int n = 0;
            // The burst follows the rate at four times its value, as in the defaults: 50 a second
            // gives 200. Setting a rate therefore replaces both fields, and 0 makes both 0.
            if (!value(v) || !parseInt(v, n, 0, 1000000)) return fail(a + " needs a number (0: unlimited)");
            (a == "--token-rate" ? o.tokenRate : o.anonRate) = n;
            (a == "--token-rate" ? o.tokenBurst : o.anonBurst) = 4.0 * n;
        } else if (a == "--signups-per-address") {
            int n = 0;
            // Zero is refused here, unlike for the request rates, so this limit can be raised but
            // not switched off.
            if (!value(v) || !parseInt(v, n, 1, 100000000)) return fail(a + " needs 1 to 100000000");
            o.signupsPerAddress = n;
        } else if (a == "--upload-mib-per-device" || a == "--upload-mib-per-address" || a == "--stored-mib-per-device") {
            int mib = 0;
            // The count is widened to 64 bits before the shift by 20, which multiplies by 1048576:
            // 64 becomes 67108864 bytes. In a 32-bit `int`, 2048 MiB would already be 2^31 and
            // overflow, while the largest value allowed here, about 1.05 x 10^14 bytes, fits
            // easily.
            if (!value(v) || !parseInt(v, mib, 1, 100000000)) return fail(a + " needs 1 to 100000000 (MiB)");
            (a == "--upload-mib-per-device"    ? o.uploadBytesPerDevice
             : a == "--upload-mib-per-address" ? o.uploadBytesPerAddress
                                               : o.storedBytesPerDevice) = int64_t(mib) << 20;
        } else if (a == "--upload-reservation-minutes") {
            int minutes = 0;
            // 10080 minutes are seven days, or 604800 seconds, so the product stays well within an
            // `int`.
            if (!value(v) || !parseInt(v, minutes, 1, 10080)) return fail(a + " needs 1 to 10080");
            o.uploadReservationSeconds = minutes * 60;
        } else if (a == "--housekeeping-seconds") {
            // Zero is a valid setting and leaves just the sweep at start.
            if (!value(v) || !parseInt(v, o.housekeepingSeconds, 0, 86400)) return fail(a + " needs 0 to 86400");
        } else if (a == "--coin-hold-seconds") {
            int seconds = 0;
            // The limit is 31 days, and 31 x 86400 is the 2678400 written out in the message;
            // change the two together.
            if (!value(v) || !parseInt(v, seconds, 0, 31 * 86400)) return fail(a + " needs 0 to 2678400");
            o.coinHoldSeconds = seconds;
        } else if (a == "--levels") {
            // Only an empty name is refused. The file is not opened here, so a wrong path gets
            // through the parse.
            if (!value(o.levelCatalogue) || o.levelCatalogue.empty()) return fail("--levels needs a file");
        } else if (a == "--clock-offset-seconds") {
            int seconds = 0;
            // Negative values put the season clock behind the machine's. The limit of 3650 x 86400
            // = 315360000 seconds fits an `int` both ways, and the message is built from the same
            // constant, so the two cannot drift apart.
            if (!value(v) || !parseInt(v, seconds, -kMaxClockOffset, kMaxClockOffset))
                return fail(a + " needs -" + std::to_string(kMaxClockOffset) + " to " + std::to_string(kMaxClockOffset));
            o.clockOffsetSeconds = seconds;
        } else if (a == "--no-season-timer") {
            o.seasonTimer = false;
        } else if (a == "--verified-scores") {
            o.verifiedScores = true;
        } else if (a.rfind("--", 0) == 0) {
            // This test must stay below the known options, since it catches whatever still begins
            // with two dashes. A mistyped option thus stops the start instead of being taken for a
            // command word. A word with a single dash passes on to `rest`.
            return fail("unknown option " + a);
        } else if (rest) {
            // Options and command words may be mixed: "settings --data d list" leaves "settings"
            // and "list" here, in that order. When the caller passes no `rest`, such words are
            // skipped without an error.
            rest->push_back(a);
        }
    }
    // Options are not compared with each other, so the per-address connection cap may be set above
    // the total.
    return o;
}

} // namespace wd::cloud
