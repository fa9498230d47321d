#pragma once
#include "server/cloud/Sql.h"

#include <optional>
#include <string>

namespace wd::cloud {

// The season number lives in the public document "leadearboard"/"config" (field "season", and
// `endsAt`, when it ends); when each season ends is the server's own state. Writers of a season's boards hold the season lock
// shared and the season closer holds it exclusively, so no score lands in a season being ranked.
class SeasonState {
public:
    static constexpr const char* kLockKey = "leadearboard seasons";

    static std::optional<int64_t> current(SqlConnection& c);
    static void setCurrent(SqlConnection& c, int64_t season, int64_t nowMicros);
    static std::optional<int64_t> endsAt(SqlConnection& c, int64_t season);
    static void setEndsAt(SqlConnection& c, int64_t season, int64_t unixSeconds);
    // Copies the current season's end into the config document's `endsAt` (Unix seconds), so a
    // game can tell whether a run it kept offline was played in the current season.
    static void publishEnd(SqlConnection& c, int64_t season);

    static std::optional<std::string> state(SqlConnection& c, const std::string& key);
    static void setState(SqlConnection& c, const std::string& key, const std::string& value);
};

} // namespace wd::cloud
