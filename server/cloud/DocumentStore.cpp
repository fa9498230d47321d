/*
 * Keeps each document as one table row: the whole JSON, plus a sortable number for each field a
 * query may order by. Writing derives those numbers from the JSON, so the two stay in step as long
 * as rows are written through put. Reads share one column list and one row decoder. The methods
 * work on the connection they are given and open no transaction, so grouping several calls into
 * one atomic change is up to the caller.
 */
#include "server/cloud/DocumentStore.h"

#include <chrono>
#include <cmath>

namespace wd::cloud {

using nlohmann::json;

namespace {
// The result is pasted into SQL text, where a bound parameter cannot name a column, so only these
// fixed strings may reach it. Any other field gives null.
const char* columnFor(const std::string& field) {
    if (field == "Time") return "k_time";
    if (field == "Rate") return "k_rate";
    if (field == "Popular") return "k_popular";
    if (field == "Score") return "k_score";
    return nullptr;
}

// An absent field and one whose value has no order both give nothing, which put stores as NULL.
std::optional<double> fieldOrder(const json& fields, const char* name) {
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    return DocumentStore::orderValue(*it);
}

SqlValue optionalReal(std::optional<double> v) { return v ? SqlValue(*v) : SqlValue(nullptr); }

// Reads by position, so the indexes must follow the column order in selectColumns. A NULL owner
// becomes an empty string, and put turns it back into NULL.
StoredDocument fromRow(const SqlRow& row) {
    // collection, id, data, owner, score_at
    StoredDocument d;
    d.collection = *row[0];
    d.id = *row[1];
    d.fields = json::parse(*row[2]);
    d.owner = row[3].value_or("");
    d.scoreAt = toInt(row[4]);
    return d;
}

std::string selectColumns(SqlConnection& c) {
    return "SELECT collection, id, " + c.jsonColumn("data") + ", owner, score_at FROM documents ";
}
} // namespace

bool DocumentStore::isOrderField(const std::string& field) { return columnFor(field) != nullptr; }

std::optional<double> DocumentStore::orderValue(const json& value) {
    if (value.is_number()) {
        double d = value.get<double>();
        // Infinity and NaN get no ordering value, which keeps such a document out of the ordered
        // queries.
        return std::isfinite(d) ? std::optional(d) : std::nullopt;
    }
    // Accepts only an object with this single key. Seconds 10 with nanos 500000000 gives 10.5;
    // missing nanos count as 0.
    if (value.is_object() && value.size() == 1 && value.contains("$timestamp")) {
        const json& t = value["$timestamp"];
        if (t.is_object() && t.contains("seconds") && t["seconds"].is_number_integer())
            return double(t["seconds"].get<int64_t>()) + double(t.value("nanos", 0)) * 1e-9;
    }
    return std::nullopt;
}

std::optional<StoredDocument> DocumentStore::get(SqlConnection& c, const std::string& collection, const std::string& id) {
    auto rows = c.query(selectColumns(c) + "WHERE collection = ? AND id = ?", {collection, id});
    if (rows.empty()) return std::nullopt;
    return fromRow(rows[0]);
}

// Inserts or replaces the whole row, including owner and score_at. A caller changing an existing
// document must pass those two along, or the old values are overwritten.
void DocumentStore::put(SqlConnection& c, const StoredDocument& d, int64_t now) {
    std::string sql = "INSERT INTO documents (collection, id, data, owner, k_time, k_rate, k_popular, k_score, "
                      "score_at, updated_at) VALUES (?, ?, " +
                      std::string(c.jsonParam()) +
                      ", ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (collection, id) DO UPDATE SET data = excluded.data, "
                      "owner = excluded.owner, k_time = excluded.k_time, k_rate = excluded.k_rate, "
                      "k_popular = excluded.k_popular, k_score = excluded.k_score, score_at = excluded.score_at, "
                      "updated_at = excluded.updated_at";
    c.queue(sql, {d.collection, d.id, d.fields.dump(), d.owner.empty() ? SqlValue(nullptr) : SqlValue(d.owner),
                  optionalReal(fieldOrder(d.fields, "Time")), optionalReal(fieldOrder(d.fields, "Rate")),
                  optionalReal(fieldOrder(d.fields, "Popular")), optionalReal(fieldOrder(d.fields, "Score")), d.scoreAt, now});
}

bool DocumentStore::remove(SqlConnection& c, const std::string& collection, const std::string& id) {
    // RETURNING yields a row only if something was deleted, which tells a real removal from a
    // missing document.
    auto rows = c.query("DELETE FROM documents WHERE collection = ? AND id = ? RETURNING id", {collection, id});
    return !rows.empty();
}

std::vector<StoredDocument> DocumentStore::query(SqlConnection& c, const std::string& collection, const std::string& field,
                                                 int64_t limit, bool listedOnly) {
    // The field must have passed isOrderField: columnFor gives null for other names, and a string
    // cannot be built from null.
    std::string column = columnFor(field);
    std::string listed = listedOnly && collection == "level_editor"
                             ? "AND NOT EXISTS (SELECT 1 FROM levels WHERE levels.id = documents.id AND levels.hidden = 1) "
                             : "";
    auto rows = c.query(selectColumns(c) + "WHERE collection = ? AND " + column + " IS NOT NULL " + listed + "ORDER BY " +
                            column + " DESC, score_at ASC, id ASC LIMIT ?",
                        {collection, limit});
    std::vector<StoredDocument> out;
    out.reserve(rows.size());
    for (auto& row : rows) out.push_back(fromRow(row));
    return out;
}

std::vector<StoredDocument> DocumentStore::scanByScore(SqlConnection& c, const std::string& prefix) {
    // A range on the key instead of LIKE, so the primary key index serves it and no character of
    // the prefix acts as a wildcard. '/' + 1 == '0' closes the range.
    std::string upper = prefix;
    // Needs a non-empty prefix. For "a/b/" the bound is "a/b0", so "a/b/c" falls inside the range
    // and "a/bc" outside.
    upper.back() = char(upper.back() + 1);
    auto rows = c.query(selectColumns(c) + "WHERE collection >= ? AND collection < ? AND k_score IS NOT NULL "
                                           "ORDER BY collection, k_score DESC, score_at ASC, id ASC",
                        {prefix, upper});
    std::vector<StoredDocument> out;
    out.reserve(rows.size());
    for (auto& row : rows) out.push_back(fromRow(row));
    return out;
}

int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t nextMondayUtc(int64_t t) {
    // Rounds down for times before 1970 too: -1 gives day -1, where plain division would give day
    // 0.
    int64_t day = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    int64_t weekday = ((day + 4) % 7 + 7) % 7; // 1970-01-01 was a Thursday; Sunday = 0
    int64_t ahead = (8 - weekday) % 7;
    // On a Monday the distance comes out as 0 and must become a full week. Day 0, a Thursday, has
    // weekday 4 and distance 4, giving 345600.
    if (ahead == 0) ahead = 7;
    return (day + ahead) * 86400;
}

} // namespace wd::cloud
