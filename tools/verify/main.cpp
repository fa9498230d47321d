// wreckdoll-verify: plays the runs players sent with their scores again and accepts each score onto
// its boards only if the run reproduces it. Any number of verifiers may work on one database.
//   wreckdoll-verify --database postgresql://...   (or --data DIR for a server's SQLite folder)
//   options: --worker NAME (default host:pid), --lease SECONDS (default 30), --idle-exit (stop once
//   no run waits), --poll SECONDS (default 1)
#include "content/ContentPaths.h"
#include "platform/base/Log.h"
#include "server/cloud/Database.h"
#include "server/cloud/DocumentService.h"
#include "server/cloud/LevelNames.h"
#include "server/cloud/RunQueue.h"
#include "verify/RunVerifier.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

struct Options {
    std::string database, worker;
    int lease = 30, poll = 1;
    bool idleExit = false;
};

// The buffer starts zeroed and gethostname may fill all but its last byte, so a cut-off name still
// ends in a null. The process id keeps two workers on one host apart.
std::string defaultWorker() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid());
}

// Fills o from the arguments, where a repeated option overrides the earlier one. An unknown
// option, a missing value, a number out of range or no database at all gives false, and main then
// prints the usage.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the option's value and moves i past it, so the loop doesn't read the value as an
        // option. Gives null when the option is the last argument.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--database" || a == "--data") {
            const char* v = next();
            if (!v) return false;
            // Both options fill the same field, so the later one wins: --data /srv becomes
            // /srv/cloud.sqlite.
            o.database = a == "--data" ? std::string(v) + "/cloud.sqlite" : v;
        } else if (a == "--worker") {
            const char* v = next();
            if (!v) return false;
            o.worker = v;
        } else if (a == "--lease" || a == "--poll") {
            const char* v = next();
            // A missing value and text that doesn't begin with a number both become 0, which the
            // range test below turns away.
            const int n = v ? std::atoi(v) : 0;
            if (n < 1 || n > 3600) return false;
            (a == "--lease" ? o.lease : o.poll) = n;
        } else if (a == "--idle-exit") {
            o.idleExit = true;
        } else {
            return false;
        }
    }
    return !o.database.empty();
}

} // namespace

// Sets up the database, queue and verifier once, then claims, replays and settles one run at a
// time. Exits with 2 for bad arguments, 1 for an exception and 0 when the queue is empty under
// --idle-exit; otherwise the loop doesn't end.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: wreckdoll-verify (--database postgresql://... | --data DIR) [--worker NAME] [--lease SECONDS]\n"
                     "                        [--poll SECONDS] [--idle-exit]\n";
        return 2;
    }
    if (o.worker.empty()) o.worker = defaultWorker();
    try {
        wd::Log::setMinimumLevel(wd::LogLevel::Warning);
        // Must outlive the verifier, which holds only a reference to it.
        const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
        std::string error;
        auto levels = wd::cloud::LevelNames::read(wd::cloud::LevelNames::defaultCatalogue(), &error);
        if (!levels) throw std::runtime_error(error);
        auto db = wd::cloud::Database::open(o.database, 2);
        wd::cloud::DocumentService documents(*db, *levels);
        documents.requireVerifiedScores(true);
        wd::cloud::RunQueue queue(*db, documents, *levels);
        const verify::RunVerifier verifier(catalogue);
        for (;;) {
            auto run = queue.claim(o.worker, o.lease);
            if (!run) {
                if (o.idleExit) return 0;
                // Waits only after an empty claim; while runs are queued, the next is claimed at
                // once.
                std::this_thread::sleep_for(std::chrono::seconds(o.poll));
                continue;
            }
            const verify::Verdict v = verifier.verify(run->level, int64_t(run->score), run->description);
            // The result tells whether this worker's decision counted. When it is false, the line
            // printed below says that the lease was lost.
            const bool kept = v.accepted ? queue.accept(*run, o.worker) : queue.refuse(*run, o.worker, v.reason);
            std::cout << run->id << " " << (v.accepted ? "accepted " : "refused ") << int64_t(run->score)
                      << (v.accepted ? "" : " (" + v.reason + ")") << (kept ? "" : " [lease lost: decided elsewhere]")
                      << std::endl;
        }
    } catch (const std::exception& e) {
        // An exception from set-up or from the queue stops the whole worker. A description that
        // fails to parse or play doesn't get here, since verify turns that into a refusal.
        std::cerr << "wreckdoll-verify: " << e.what() << "\n";
        return 1;
    }
}
