/*
 * Converts between cloud JSON and the game's values. Timestamps travel as tagged objects,
 * snapshots give typed access to a document's fields with a fallback for a missing or mismatched
 * one, and transforms are small JSON specs which CloudDatabase::transform sends to the server.
 */
#include "platform/cloud/CloudTypes.h"

namespace wd {

using nlohmann::json;

const char* readSourceName(ReadSource s) { return s == ReadSource::Cache ? "Cache" : "Default"; }

Timestamp Timestamp::now() { return fromTimePoint(std::chrono::system_clock::now()); }

Timestamp Timestamp::fromTimePoint(std::chrono::system_clock::time_point t) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    // Rounds down, so that nanos stays within 0 to 999999999 before 1970 too: -1 ns gives seconds
    // -1 and nanos 999999999, where plain division would give 0 and -1.
    int64_t seconds = ns >= 0 ? ns / 1000000000 : (ns - 999999999) / 1000000000;
    return Timestamp{seconds, int32_t(ns - seconds * 1000000000)};
}

std::chrono::system_clock::time_point Timestamp::toTimePoint() const {
    // The clock's own tick may be coarser than a nanosecond, so the cast can drop the finest
    // digits.
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos)));
}

// The "$timestamp" key is what tells a timestamp from an ordinary object field; fromJson looks for
// the same key.
json Timestamp::toJson() const { return json{{"$timestamp", {{"seconds", seconds}, {"nanos", nanos}}}}; }

std::optional<Timestamp> Timestamp::fromJson(const json& v) {
    if (!v.is_object() || !v.contains("$timestamp")) return std::nullopt;
    // operator[] on a const json requires the key to exist, hence the contains checks before each
    // use.
    const json& t = v["$timestamp"];
    if (!t.is_object() || !t.contains("seconds") || !t["seconds"].is_number_integer()) return std::nullopt;
    return Timestamp{t["seconds"].get<int64_t>(), int32_t(t.value("nanos", 0))};
}

DocumentSnapshot::DocumentSnapshot(std::string path, bool exists, json fields, bool fromCache)
    : path_(std::move(path)), exists_(exists), fromCache_(fromCache), fields_(std::move(fields)) {
    // The id is the last path segment: "levels/abc" gives "abc", and a path without a slash is its
    // own id.
    auto slash = path_.rfind('/');
    id_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // Anything but an object becomes an empty one, so each getter then reports its field as
    // missing.
    if (!fields_.is_object()) fields_ = json::object();
}

// A field holding null counts as present here, while the typed getters return their fallback for
// it.
bool DocumentSnapshot::has(const std::string& f) const { return fields_.contains(f); }

std::string DocumentSnapshot::getString(const std::string& f, const std::string& fallback) const {
    auto it = fields_.find(f);
    return it != fields_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double DocumentSnapshot::getDouble(const std::string& f, double fallback) const {
    auto it = fields_.find(f);
    // Integers pass as well, so a stored 3 reads as 3.0.
    return it != fields_.end() && it->is_number() ? it->get<double>() : fallback;
}

float DocumentSnapshot::getFloat(const std::string& f, float fallback) const { return float(getDouble(f, fallback)); }

int64_t DocumentSnapshot::getInt64(const std::string& f, int64_t fallback) const {
    auto it = fields_.find(f);
    if (it == fields_.end() || !it->is_number()) return fallback;
    // A stored fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    return it->is_number_float() ? int64_t(it->get<double>()) : it->get<int64_t>();
}

bool DocumentSnapshot::getBool(const std::string& f, bool fallback) const {
    auto it = fields_.find(f);
    return it != fields_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::optional<Timestamp> DocumentSnapshot::getTimestamp(const std::string& f) const {
    auto it = fields_.find(f);
    if (it == fields_.end()) return std::nullopt;
    return Timestamp::fromJson(*it);
}

FieldTransform FieldTransform::increment(const std::string& field, int64_t amount) {
    return {json{{"op", "increment"}, {"field", field}, {"value", amount}}};
}
// Sends the same "increment" operation with a runId added; nothing on this side checks for
// repeats.
FieldTransform FieldTransform::incrementOnce(const std::string& field, int64_t amount, const std::string& runId) {
    return {json{{"op", "increment"}, {"field", field}, {"value", amount}, {"runId", runId}}};
}
FieldTransform FieldTransform::maximum(const std::string& field, int64_t value) {
    return {json{{"op", "maximum"}, {"field", field}, {"value", value}}};
}
// Names no field, unlike the other transforms; the spec carries only the rating.
FieldTransform FieldTransform::vote(int rating) { return {json{{"op", "vote"}, {"value", rating}}}; }

} // namespace wd
