/*
 * Keeps documents and query answers as JSON text in two SQLite tables, with each read and write
 * going through one small statement runner. The connection and both tables are set up before an
 * instance exists, so the other methods can count on them. Readers answer nothing alike for a
 * failed statement, a missing row or text that does not parse. A query row holds only paths, so
 * its documents are looked up one by one, and one that was forgotten since comes back as nothing.
 */
#include "platform/cloud/LocalDocumentCache.h"

#include "platform/base/Log.h"

#include <sqlite3.h>

namespace wd {

std::unique_ptr<LocalDocumentCache> LocalDocumentCache::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    // SQLite usually hands back a handle even when opening fails. It still has to be closed, and
    // its message copied first, because the text belongs to the connection.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    const char* schema = "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE IF NOT EXISTS documents (path TEXT PRIMARY KEY, present INTEGER NOT NULL, "
                         "data TEXT NOT NULL);"
                         "CREATE TABLE IF NOT EXISTS queries (key TEXT PRIMARY KEY, paths TEXT NOT NULL);";
    char* message = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : "cannot create the cache tables";
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<LocalDocumentCache>(new LocalDocumentCache(db));
}

LocalDocumentCache::~LocalDocumentCache() { sqlite3_close(db_); }

// Binds `params` as text to the placeholders in order and gathers each row as text, with NULL read
// as an empty string. Rows gathered before a failing step stay in `rows` although the result is
// false.
bool LocalDocumentCache::exec(const char* sql, const std::vector<std::string>& params,
                              std::vector<std::vector<std::string>>* rows) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        Log::error(std::string("Cloud cache: ") + sqlite3_errmsg(db_));
        return false;
    }
    // SQLite counts parameters from 1, so params[0] fills the first placeholder.
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(stmt, int(i) + 1, params[i].data(), int(params[i].size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows) continue;
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.emplace_back(text ? text : "");
        }
        rows->push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        Log::error(std::string("Cloud cache: ") + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// The flag is bound as text, but the INTEGER column stores "1" as the number 1, which reads back
// as "1" for the comparison in `document`.
void LocalDocumentCache::putDocument(const std::string& path, bool exists, const nlohmann::json& fields) {
    exec("INSERT INTO documents (path, present, data) VALUES (?, ?, ?) ON CONFLICT (path) DO UPDATE SET "
         "present = excluded.present, data = excluded.data",
         {path, exists ? "1" : "0", fields.dump()}, nullptr);
}

std::optional<LocalDocumentCache::Entry> LocalDocumentCache::document(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    if (!exec("SELECT present, data FROM documents WHERE path = ?", {path}, &rows) || rows.empty()) return std::nullopt;
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    auto fields = nlohmann::json::parse(rows[0][1], nullptr, false);
    if (fields.is_discarded()) return std::nullopt;
    return Entry{rows[0][0] == "1", fields};
}

void LocalDocumentCache::forget(const std::string& path) { exec("DELETE FROM documents WHERE path = ?", {path}, nullptr); }

// The list keeps its order as a JSON array. An empty answer is stored as [] and reads back as an
// empty list, distinct from a query that was never stored.
void LocalDocumentCache::putQuery(const std::string& key, const std::vector<std::string>& paths) {
    exec("INSERT INTO queries (key, paths) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET paths = excluded.paths",
         {key, nlohmann::json(paths).dump()}, nullptr);
}

std::optional<std::vector<std::string>> LocalDocumentCache::query(const std::string& key) {
    std::vector<std::vector<std::string>> rows;
    if (!exec("SELECT paths FROM queries WHERE key = ?", {key}, &rows) || rows.empty()) return std::nullopt;
    auto paths = nlohmann::json::parse(rows[0][0], nullptr, false);
    // A discarded parse is not an array either, so this one check covers both cases.
    if (!paths.is_array()) return std::nullopt;
    return paths.get<std::vector<std::string>>();
}

} // namespace wd
