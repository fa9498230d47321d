// wreckdoll-cloud: the cloud backend as a program, and its admin commands.
#include "platform/base/ArgumentList.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "server/cloud/CloudServer.h"
#include "server/cloud/DataFolder.h"
#include "server/cloud/Database.h"
#include "server/cloud/DocumentService.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/LevelService.h"
#include "server/cloud/SeasonCloser.h"
#include "server/cloud/SettingsService.h"
#include "server/cloud/UsageReport.h"
#include "server/cloud/AnalyticsReport.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

namespace {

// Set by the signal handler and polled by main, which does the actual shutdown outside the
// handler.
std::atomic<bool> gStop{false};

void onSignal(int) { gStop = true; }

// Runs one admin command against the database and returns the exit code: 0 when it ran, 1 when the
// data folder cannot be prepared or a level is not found, 2 for bad usage. Each branch tests the
// number of words along with the name, so a known command with the wrong number of words falls
// through to the usage text. The caller must pass at least one word.
int runAdmin(const wd::cloud::ServerOptions& options, const std::vector<std::string>& words) {
    using namespace wd::cloud;
    // Without a configured database the target depends on the data folder, which therefore has to
    // be ready before the open below.
    if (options.database.empty()) {
        std::string error;
        if (!DataFolder::prepare(options.dataFolder, options.databaseTarget(), &error)) {
            std::cerr << "wreckdoll-cloud: " << error << "\n";
            return 1;
        }
    }
    auto db = Database::open(options.databaseTarget(), 2);
    SettingsService settings(*db);
    const std::string& command = words[0];
    if (command == "settings" && words.size() == 2 && words[1] == "list") {
        std::cout << settings.settings()["settings"].dump(2) << "\n";
        return 0;
    }
    if (command == "settings" && words.size() == 4 && words[1] == "set") {
        // The braces make a one-key object, {"name": "value"}, so a single setting passes the same
        // checks as a larger patch.
        settings.update(nlohmann::json{{words[2], words[3]}});
        std::cout << "set " << words[2] << "\n";
        return 0;
    }
    if (command == "settings" && words.size() == 3 && words[1] == "unset") {
        // The null value makes update delete the key. Deleting a key that does not exist is no
        // error, so that too prints "removed".
        settings.update(nlohmann::json{{words[2], nullptr}});
        std::cout << "removed " << words[2] << "\n";
        return 0;
    }
    if (command == "close-season" && words.size() == 2) {
        int season = 0;
        if (!wd::ArgumentList::parseInt(words[1], season, 1, 1000000000)) {
            std::cerr << "wreckdoll-cloud: close-season needs the season number\n";
            return 2;
        }
        // The closer gets the configured clock offset, and its own now() is used below, so the
        // season is judged by the same shifted clock.
        SeasonCloser closer(*db, options.clockOffsetSeconds);
        if (auto closed = closer.closeSeason(season, closer.now())) {
            std::cout << "closed season " << *closed << "\n";
            return 0;
        }
        // Naming a season other than the current one changes nothing and still exits with 0.
        std::cout << "season " << season << " is not the current one (the current season is " << closer.currentSeason()
                  << "): nothing closed\n";
        return 0;
    }
    if (command == "usage" && words.size() <= 2) {
        int limit = 20;
        // Takes the same upper bound as the report, so an oversized number is refused here rather
        // than quietly lowered by build.
        if (words.size() == 2 && !wd::ArgumentList::parseInt(words[1], limit, 1, int(UsageReport::kMaxLimit))) {
            std::cerr << "wreckdoll-cloud: usage takes how many devices and addresses to show (1 to " << UsageReport::kMaxLimit
                      << ")\n";
            return 2;
        }
        std::cout << UsageReport::text(UsageReport::build(*db, limit, nowMicros()));
        return 0;
    }
    if (command == "analytics" && words.size() <= 2) {
        int days = 7;
        if (words.size() == 2 && !wd::ArgumentList::parseInt(words[1], days, 1, int(AnalyticsReport::kMaxDays))) {
            std::cerr << "wreckdoll-cloud: analytics takes how many days to show (1 to " << AnalyticsReport::kMaxDays << ")\n";
            return 2;
        }
        std::cout << AnalyticsReport::text(AnalyticsReport::build(*db, days, 100, nowMicros()));
        return 0;
    }
    if (command == "renormalise-ratings" && words.size() == 1) {
        std::cout << "changed " << DocumentService(*db).renormaliseRatings() << " levels\n";
        return 0;
    }
    if (command == "reports" && words.size() <= 2) {
        int limit = 50;
        if (words.size() == 2 && !wd::ArgumentList::parseInt(words[1], limit, 1, 1000)) {
            std::cerr << "wreckdoll-cloud: reports takes how many levels to show (1 to 1000)\n";
            return 2;
        }
        // Declared with plain `auto`, so the list is a copy and does not depend on the lifetime of
        // the answer it came from.
        auto levels = LevelService(*db).reportedLevels(limit)["levels"];
        std::cout << "Reported levels not yet looked at: " << levels.size() << "\n";
        for (const auto& l : levels) {
            // Names and reasons are printed as JSON, in quotes with control characters escaped, so
            // a line break inside a level name cannot split its row.
            std::cout << l["id"].get<std::string>() << (l["hidden"].get<bool>() ? "  hidden  " : "  listed  ") << l["reports"]
                      << " reports  " << l["reasons"].dump() << "  " << l["LevelName"].dump() << " by " << l["Owner"].dump()
                      << "\n";
        }
        return 0;
    }
    if ((command == "restore-level" || command == "delete-level") && words.size() == 2) {
        try {
            LevelService levels(*db);
            // Both commands answer whether the level was found, which picks the message and the
            // exit code.
            bool done = command == "restore-level" ? levels.restore(words[1]) : levels.remove(words[1]);
            std::cout << (done ? (command == "restore-level" ? "restored " : "deleted ") : "no such level ") << words[1] << "\n";
            return done ? 0 : 1;
        } catch (const ApiError& e) {
            // An ApiError ends with 2, which sets it apart from the 1 for a level that was not
            // found.
            std::cerr << "wreckdoll-cloud: " << e.what() << "\n";
            return 2;
        }
    }
    std::cerr << wd::cloud::ServerOptions::usage();
    return 2;
}

} // namespace

// Runs the server when there is no command or the command is "serve", and hands any other command
// to runAdmin. Exit code 2 stands for bad usage and 1 for a failure while starting or running.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before parsing, so help appears even next to options that would be refused.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << wd::cloud::ServerOptions::usage();
            return 0;
        }
    }
    std::string error;
    std::vector<std::string> words;
    auto options = wd::cloud::ServerOptions::parse(args, &words, &error);
    if (!options) {
        std::cerr << "wreckdoll-cloud: " << error << "\n\n" << wd::cloud::ServerOptions::usage();
        return 2;
    }
    try {
        if (!words.empty() && words[0] != "serve") return runAdmin(*options, words);
        // The server takes no further words, so "serve now" prints the usage text instead of
        // starting.
        if (words.size() > 1) {
            std::cerr << wd::cloud::ServerOptions::usage();
            return 2;
        }
        wd::cloud::CloudServer server(*options);
        if (!server.start(&error)) {
            std::cerr << "wreckdoll-cloud: " << error << "\n";
            return 1;
        }
        // Installed once the server is up; until then either signal has its default effect and
        // ends the process. After that the loop below notices the flag within about 100
        // milliseconds.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.stop();
        wd::Log::info("wreckdoll-cloud stopped");
        return 0;
    } catch (const std::exception& e) {
        // Exceptions from the admin commands arrive here as well, for example when the database
        // cannot be opened.
        std::cerr << "wreckdoll-cloud: " << e.what() << "\n";
        return 1;
    }
}
