#pragma once
#include "server/cloud/Sql.h"

#include <cstdint>
#include <string>

namespace wd::cloud {

// A shared replay's folder "replays/{code}" of the file store: "replay.rpl" and, when the run's
// summary goes with it, "replay.add". The code is the server's choice, made when the replay file
// first arrives, and short enough for a player to type: eight of 31 letters and digits that no
// one mistakes for each other. The device that brought the replay owns the folder: it alone may
// replace either file, add the summary or delete the share; anyone may download.
class ReplayFolder {
public:
    static constexpr uint64_t kMaxReplayBytes = 4 << 20;
    static constexpr uint64_t kMaxSummaryBytes = 64 << 10;
    static constexpr size_t kCodeLength = 8;
    static constexpr const char* kReplayFile = "replay.rpl";
    static constexpr const char* kSummaryFile = "replay.add";

    static std::string folder(const std::string& code) { return "replays/" + code; }
    static std::string newCode();
    static bool isCode(const std::string& text);

    // Inside a transaction holding the folder's lock: throws 403 when the folder is another
    // player's, 404 when a summary comes for a replay that is not there.
    static void requireWritable(SqlConnection& c, const std::string& code, const std::string& file, const std::string& user);
    // Inside a transaction: removes the share with its files; 404 when unknown, 403 when not the
    // caller's.
    static void remove(SqlConnection& c, const std::string& code, const std::string& user);
};

} // namespace wd::cloud
