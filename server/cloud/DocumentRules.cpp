/*
 * Decides what kind of document a path names and whether a field map may be stored. Classification
 * looks at the number of segments, the fixed words and the season number, and leaves the level and
 * user segments to the caller. Field validation walks the JSON recursively and throws at the first
 * value that breaks a rule, so a normal return means the whole map passed. Timestamps have one
 * special object form, which the same code builds and recognises.
 */
#include "server/cloud/DocumentRules.h"

#include "server/cloud/ApiError.h"
#include "server/cloud/DocumentPath.h"

#include <cmath>

namespace wd::cloud {

using nlohmann::json;

// The length limits leave one to nine digits after "season", so the sum cannot overflow. For
// "season12" n goes 0, 1, 12.
std::optional<int64_t> parseSeasonSegment(const std::string& s) {
    if (s.size() < 7 || s.size() > 15 || s.compare(0, 6, "season") != 0) return std::nullopt;
    int64_t n = 0;
    for (size_t i = 6; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        n = n * 10 + (s[i] - '0');
    }
    if (s[6] == '0') return std::nullopt; // one spelling per number
    return n;
}

// A path that matches no pattern, or has a season such as "season07", keeps the default kind
// Other.
PathInfo classify(const DocumentPath& p) {
    PathInfo info;
    const auto& s = p.segments();
    if (s.size() == 2 && s[0] == "user") info.kind = PathKind::User;
    else if (s.size() == 2 && s[0] == "level_editor") info.kind = PathKind::Level;
    else if (s.size() == 2 && s[0] == "feedback") info.kind = PathKind::Feedback;
    else if (s.size() == 2 && s[0] == "leadearboard" && s[1] == "config") info.kind = PathKind::LeaderboardConfig;
    else if (s.size() == 6 && s[0] == "leadearboard" && s[1] == "data" && (s[3] == "top_score" || s[3] == "total_score")) {
        if (auto season = parseSeasonSegment(s[2])) {
            info.kind = PathKind::LeaderboardEntry;
            info.season = *season;
            info.totalScore = s[3] == "total_score";
        }
    } else if (s.size() == 4 && s[0] == "leadearboard" && s[1] == "rank") {
        if (auto season = parseSeasonSegment(s[2])) {
            info.kind = PathKind::RankRecord;
            info.season = *season;
        }
    }
    return info;
}

bool isGuid(const std::string& t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !((t[i] >= '0' && t[i] <= '9') || (t[i] >= 'a' && t[i] <= 'f'))) return false;
    }
    return true;
}

bool isTimestamp(const json& v) {
    if (!v.is_object() || v.size() != 1 || !v.contains("$timestamp")) return false;
    const json& t = v["$timestamp"];
    if (!t.is_object() || !t.contains("seconds") || !t["seconds"].is_number_integer()) return false;
    // A second member must be nanos, so no other key can travel inside a timestamp.
    if (t.size() > 2 || (t.size() == 2 && !t.contains("nanos"))) return false;
    if (t.contains("nanos")) {
        if (!t["nanos"].is_number_integer()) return false;
        auto n = t["nanos"].get<int64_t>();
        if (n < 0 || n > 999999999) return false;
    }
    return true;
}

json makeTimestamp(int64_t seconds, int32_t nanos) { return json{{"$timestamp", {{"seconds", seconds}, {"nanos", nanos}}}}; }

namespace {
constexpr size_t kMaxStringBytes = 8 * 1024;
constexpr size_t kMaxArrayItems = 1000;
constexpr int kMaxDepth = 6;

bool validFieldName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    auto first = name[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_')) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

void checkValue(const json& v, int depth) {
    // Field values start at depth 1, so a number inside five nested arrays sits at depth 6 and
    // passes, and a sixth array puts it at 7 and fails.
    if (depth > kMaxDepth) throw ApiError(400, "Value nested too deeply");
    switch (v.type()) {
    case json::value_t::null:
    case json::value_t::boolean:
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return;
    case json::value_t::number_float:
        if (!std::isfinite(v.get<double>())) throw ApiError(400, "Numbers must be finite");
        return;
    case json::value_t::string:
        if (v.get_ref<const std::string&>().size() > kMaxStringBytes) throw ApiError(413, "String value too long");
        // This also refuses invalid UTF-8. Line breaks are allowed, since the text is not checked
        // as a single line.
        if (!isCleanText(v.get_ref<const std::string&>(), false)) throw ApiError(400, "Text must not contain U+0000");
        return;
    case json::value_t::array:
        if (v.size() > kMaxArrayItems) throw ApiError(413, "Array too long");
        for (const auto& item : v) checkValue(item, depth + 1);
        return;
    case json::value_t::object:
        // Must come before the name check, which would refuse the key "$timestamp" because of its
        // first character.
        if (isTimestamp(v)) return;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!validFieldName(it.key())) throw ApiError(400, "Invalid field name");
            checkValue(it.value(), depth + 1);
        }
        return;
    default: throw ApiError(400, "Unsupported value");
    }
}
} // namespace

void validateFields(const json& fields, size_t maxBytes) {
    if (!fields.is_object()) throw ApiError(400, "Fields must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!validFieldName(it.key())) throw ApiError(400, "Invalid field name");
        checkValue(it.value(), 1);
    }
    // Measured last, because dump throws an error of its own on invalid UTF-8, and the checks
    // above have ruled that out by now.
    if (fields.dump().size() > maxBytes) throw ApiError(413, "Document too large");
}

} // namespace wd::cloud
