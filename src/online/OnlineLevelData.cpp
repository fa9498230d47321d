/*
 * Converts an uploaded level's record to and from document fields, and makes and checks the ids it
 * is stored under. ToFields and FromSnapshot must agree on the field names, since a name changed
 * in one alone would make the other fall back to its default.
 */
#include "online/OnlineLevelData.h"

#include <algorithm>
#include <random>

OnlineLevelData OnlineLevelData::ForUpload(const std::string& documentId, const std::string& levelName,
                                           const std::string& correctedOwner, wd::Timestamp time) {
    // Rate, RateTime and Popular are left at their member defaults, so a new level starts at 3.0
    // stars, 20 ratings and 0 plays.
    OnlineLevelData d;
    d.LevelDataLocation = std::string(ONLINE_LEVEL_COLLECTION_PATH) + "/" + documentId;
    d.LevelName = levelName;
    d.Owner = correctedOwner;
    d.Time = time;
    return d;
}

nlohmann::json OnlineLevelData::ToFields() const {
    return nlohmann::json{{"LevelDataLocation", LevelDataLocation},
                          {"LevelName", LevelName},
                          {"Owner", Owner},
                          {"Rate", double(Rate)},
                          {"RateTime", RateTime},
                          {"Popular", Popular},
                          {"Time", Time.toJson()}};
}

OnlineLevelData OnlineLevelData::FromSnapshot(const wd::DocumentSnapshot& s) {
    OnlineLevelData d;
    d.LevelDataLocation = s.getString("LevelDataLocation");
    d.LevelName = s.getString("LevelName");
    d.Owner = s.getString("Owner");
    // The fallbacks equal the member defaults, so a record lacking these counters reads like a
    // fresh upload.
    d.Rate = s.getFloat("Rate", 3.0f);
    d.RateTime = s.getInt64("RateTime", 20);
    d.Popular = s.getInt64("Popular", 0);
    d.Time = s.getTimestamp("Time").value_or(wd::Timestamp{});
    return d;
}

std::string OnlineLevelData::DocumentPath(const std::string& documentId) {
    return std::string(ONLINE_LEVEL_COLLECTION_PATH) + "/" + documentId;
}

std::vector<std::pair<std::string, std::string>> OnlineLevelData::FileMetadata(const std::string& documentId) const {
    return {{"LevelName", LevelName}, {"Owner", Owner}, {"ID", documentId}};
}

std::string OnlineLevelData::NewDocumentId() {
    static std::random_device device;
    // Seeded once per run from two draws of the random device, the first filling the upper 32
    // bits.
    static std::mt19937_64 rng(((uint64_t(device()) << 32) ^ device()));
    uint64_t hi = rng(), lo = rng();
    // Clears bits 12 to 15 and puts 4 there, so the third group starts with 4: low bits ABCD
    // become 4BCD.
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL; // version 4
    // Forces the top two bits to binary 10, so the fourth group starts with 8, 9, a or b: FFFF
    // becomes BFFF.
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL; // variant 1
    // 32 hex digits, 4 dashes and the closing null make 37.
    char text[37];
    snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
             unsigned(hi & 0xFFFF), unsigned(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return text;
}

bool OnlineLevelData::IsValidDocumentId(const std::string& id) {
    // The explicit empty test is needed because all_of is true for an empty range.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}
