/*
 * Turns a season's rank record from JSON into an LBRanKData, checking types before reading.
 * FromFields reads the record and hands the two rank lists to ranksOf, which drops a bad entry and
 * keeps the rest in their order.
 */
#include "leaderboard/LBRankData.h"

using nlohmann::json;

namespace {

std::string text(const json& o, const char* field) {
    // A field that is missing or not a string reads as empty, which callers treat as absent where
    // they need it.
    auto it = o.find(field);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<LBRankLevelData> ranksOf(const json& fields, const char* name) {
    std::vector<LBRankLevelData> out;
    auto list = fields.find(name);
    if (list == fields.end() || !list->is_array()) return out;
    for (const json& r : *list) {
        if (!r.is_object() || text(r, "LevelName").empty() || !r.value("Top", json()).is_number_integer()) continue;
        // Read as 64 bits before narrowing, so a Top of 3000000000 is dropped and does not wrap to
        // a negative position.
        const int64_t top = r["Top"].get<int64_t>();
        if (top < INT32_MIN || top > INT32_MAX) continue;
        out.push_back({text(r, "LevelName"), int32_t(top), LBScoreData::scoreOf(r.value("Score", json(0)))});
    }
    return out;
}

} // namespace

LBRanKData LBRanKData::FromFields(const json& f) {
    LBRanKData d;
    if (!f.is_object()) return d;
    d.UserDataDocumentId = text(f, "UserDataDocumentId");
    d.Converted = f.value("Converted", json(false)).is_boolean() && f["Converted"].get<bool>();
    d.TopScoreRanks = ranksOf(f, "TopScoreRanks");
    d.TotalScoreRanks = ranksOf(f, "TotalScoreRanks");
    if (auto c = f.find("Collected"); c != f.end() && c->is_array())
        for (const json& p : *c) {
            if (!p.is_object()) continue;
            const std::string board = text(p, "Board");
            // An unknown board is skipped, as it would otherwise count as TotalScore below.
            if (board != "TopScore" && board != "TotalScore") continue;
            d.Collected.push_back({board == "TopScore" ? LeaderBoardScoreType::TopScore : LeaderBoardScoreType::TotalScore,
                                   text(p, "LevelName"), text(p, "Claim"),
                                   p.value("Double", json(false)).is_boolean() && p["Double"].get<bool>()});
        }
    return d;
}
