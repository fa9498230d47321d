/*
 * Reads and writes two stores: the public config document holds the season number, and
 * `server_state` holds each season's end under a key ending in its number. The end is then copied
 * into the document for clients. The functions work on the caller's connection and leave locking
 * and transactions to it.
 */
#include "server/cloud/SeasonState.h"

#include "server/cloud/DocumentStore.h"

namespace wd::cloud {

std::optional<int64_t> SeasonState::current(SqlConnection& c) {
    auto doc = DocumentStore::get(c, "leadearboard", "config");
    if (!doc) return std::nullopt;
    auto it = doc->fields.find("season");
    if (it == doc->fields.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

void SeasonState::setCurrent(SqlConnection& c, int64_t season, int64_t now) {
    auto doc = DocumentStore::get(c, "leadearboard", "config");
    // An existing document keeps its other fields, so the previous season's `endsAt` stays until
    // `publishEnd` runs for the new one.
    StoredDocument d = doc ? *doc : StoredDocument{"leadearboard", "config", nlohmann::json::object(), "", 0};
    d.fields["season"] = season;
    DocumentStore::put(c, d, now);
}

std::optional<std::string> SeasonState::state(SqlConnection& c, const std::string& key) {
    auto rows = c.query("SELECT value FROM server_state WHERE key = ?", {key});
    if (rows.empty()) return std::nullopt;
    return rows[0][0];
}

void SeasonState::setState(SqlConnection& c, const std::string& key, const std::string& value) {
    c.query("INSERT INTO server_state (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            {key, value});
}

std::optional<int64_t> SeasonState::endsAt(SqlConnection& c, int64_t season) {
    auto v = state(c, "season_ends:" + std::to_string(season));
    if (!v) return std::nullopt;
    return std::stoll(*v);
}

void SeasonState::setEndsAt(SqlConnection& c, int64_t season, int64_t t) {
    setState(c, "season_ends:" + std::to_string(season), std::to_string(t));
    publishEnd(c, season);
}

void SeasonState::publishEnd(SqlConnection& c, int64_t season) {
    auto doc = DocumentStore::get(c, "leadearboard", "config");
    auto ends = endsAt(c, season);
    // An end set for season 8 while 7 is current is stored but not published, so call `publishEnd`
    // after `setCurrent`. The -1 stands for a missing `endsAt`; an equal value saves a write.
    if (!doc || !ends || current(c) != season || doc->fields.value("endsAt", int64_t(-1)) == *ends) return;
    doc->fields["endsAt"] = *ends;
    DocumentStore::put(c, *doc, nowMicros());
}

} // namespace wd::cloud
