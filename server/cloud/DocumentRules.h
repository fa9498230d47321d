#pragma once
#include "server/cloud/DocumentPath.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wd::cloud {

// What a path names in the game's schema; the access rules are decided per kind.
enum class PathKind {
    User,              // user/{userId}
    Level,             // level_editor/{guid}
    LeaderboardEntry,  // leadearboard/data/season{N}/top_score|total_score/{level}/{userId}
    LeaderboardConfig, // leadearboard/config
    RankRecord,        // leadearboard/rank/season{N}/{userId}
    Feedback,          // feedback/{id}
    Other,             // readable, never written by a device
};

struct PathInfo {
    PathKind kind = PathKind::Other;
    int64_t season = 0;      // leaderboard entries and rank records
    bool totalScore = false; // a total-score board entry
};

PathInfo classify(const DocumentPath& path);

// "season12" -> 12; nothing for anything else.
std::optional<int64_t> parseSeasonSegment(const std::string& segment);

// 36-character lower-case GUID text (8-4-4-4-12 hexadecimal digits).
bool isGuid(const std::string& text);

// Checks a device-written field map: an object of valid field names whose values are null, booleans,
// finite numbers, bounded UTF-8 strings, timestamps, arrays and maps, to a bounded depth; its JSON
// at most `maxBytes`. Throws ApiError(400 / 413).
void validateFields(const nlohmann::json& fields, size_t maxBytes);

bool isTimestamp(const nlohmann::json& v);
nlohmann::json makeTimestamp(int64_t seconds, int32_t nanos);

} // namespace wd::cloud
