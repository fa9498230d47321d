#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace wd {

// Where a read is answered from: the server when it is reachable, else the local cache (Default),
// or the local cache only (Cache).
enum class ReadSource { Default, Cache };
const char* readSourceName(ReadSource source); // "Default", "Cache"

// A database timestamp: seconds since 1970-01-01 UTC and nanoseconds.
struct Timestamp {
    int64_t seconds = 0;
    int32_t nanos = 0;

    static Timestamp now(); // the device clock
    static Timestamp fromTimePoint(std::chrono::system_clock::time_point t);
    std::chrono::system_clock::time_point toTimePoint() const;
    nlohmann::json toJson() const;
    static std::optional<Timestamp> fromJson(const nlohmann::json& v);
    bool operator==(const Timestamp&) const = default;
};

// One document as read: its id and path, whether it exists, and typed reads of its fields.
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(std::string path, bool exists, nlohmann::json fields, bool fromCache = false);

    const std::string& id() const { return id_; }
    const std::string& path() const { return path_; }
    bool exists() const { return exists_; }
    bool fromCache() const { return fromCache_; }
    const nlohmann::json& fields() const { return fields_; }

    bool has(const std::string& field) const;
    std::string getString(const std::string& field, const std::string& fallback = "") const;
    float getFloat(const std::string& field, float fallback = 0) const;
    double getDouble(const std::string& field, double fallback = 0) const;
    int64_t getInt64(const std::string& field, int64_t fallback = 0) const;
    bool getBool(const std::string& field, bool fallback = false) const;
    std::optional<Timestamp> getTimestamp(const std::string& field) const;

private:
    std::string id_, path_;
    bool exists_ = false;
    bool fromCache_ = false;
    nlohmann::json fields_ = nlohmann::json::object();
};

// A change the server makes to a field from its stored value, so concurrent players never
// overwrite each other.
struct FieldTransform {
    nlohmann::json spec;
    // Adds `amount` to an integer field (a level's play count).
    static FieldTransform increment(const std::string& field, int64_t amount);
    // Adds `amount` once per `runId` (a total score; a retried submission counts once).
    static FieldTransform incrementOnce(const std::string& field, int64_t amount, const std::string& runId);
    // Keeps the larger of the stored value and `value` (a top score).
    static FieldTransform maximum(const std::string& field, int64_t value);
    // The caller's 1-5 star rating of a level: replaces their earlier vote, updates Rate and RateTime.
    static FieldTransform vote(int rating);
};

} // namespace wd
