/*
 * Keeps typed preferences in a SQLite table and mirrors them in memory. Opening connects, checks
 * the file and prepares three statements; if that fails, an existing file is moved aside and a
 * second try made. Reads are answered from the cache, or by one select that fills it, while a
 * write goes to the database first and reaches the cache only once accepted. Undoing a transaction
 * clears the cache, which could otherwise disagree with the file. Prefs passes the game's calls on
 * to the one current store, a plain pointer that is not owned here.
 */
#include "platform/store/PreferenceStore.h"

#include "platform/base/Log.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>

namespace wd {
namespace {

PreferenceStore* gCurrent = nullptr;

// Runs SQL whose result rows are not needed. SQLite allocates the message, so it is copied into
// `error` (which may be null) before being freed; without one, the connection's last error is
// used.
bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

sqlite3* openDatabase(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves the connection without a lock of its own, so two threads must not use one
    // store at the same time.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open can still hand back a connection that has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // A statement that meets another connection's lock retries for up to 5000 ms before it fails.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Moves a damaged store (and its WAL side files) out of the way, keeping it for inspection.
void moveAside(const std::string& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string target = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    // The side files are deleted rather than renamed: a fresh database under the same name must
    // not find an old log beside it.
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    Log::error("preference store " + path + " is damaged; moved aside to " + target + ", starting fresh");
}

} // namespace

PreferenceStore::PreferenceStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
    // Prefs then finds no store, instead of reaching a destroyed one.
    if (gCurrent == this) gCurrent = nullptr;
    flush();
    // SQLite refuses to close a connection that still has prepared statements, so they are
    // finalized first. After a failed prepare some are still null, which finalize accepts.
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

bool PreferenceStore::prepare(std::string* error) {
    if (!exec(db_, "PRAGMA journal_mode=WAL;", error)) return false;
    // Each write is its own committed transaction in the write-ahead log before the call returns,
    // so it survives a crash or kill of the game. The log is synced to the disk at checkpoints
    // rather than at every commit: one sync costs more than the whole write on common disks.
    if (!exec(db_, "PRAGMA synchronous=NORMAL;", error)) return false;
    // The value column has no declared type, so SQLite keeps ints, doubles and text just as they
    // were bound; the type column tells them apart.
    if (!exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);", error))
        return false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db_);
        return false;
    }
    // An intact database answers with the single row "ok"; otherwise the rows describe the
    // problems found.
    bool ok =
        sqlite3_step(check) == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) {
        if (error) *error = "integrity check failed";
        return false;
    }
    const char* selectSql = "SELECT type, value FROM prefs WHERE key = ?1;";
    const char* upsertSql = "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;";
    const char* deleteSql = "DELETE FROM prefs WHERE key = ?1;";
    if (sqlite3_prepare_v2(db_, selectSql, -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, deleteSql, -1, &delete_, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& path, std::string* error) {
    // The second try happens only after an existing file was moved aside. If the first try leaves
    // no file, for example because the folder is missing, there is nothing to move and the error
    // is returned at once. A store that failed to prepare is destroyed at the end of the inner
    // block, so its connection is closed before the file is renamed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        sqlite3* db = openDatabase(path, &why);
        if (db) {
            std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, path));
            if (store->prepare(&why)) return store;
        }
        if (attempt == 0 && std::filesystem::exists(path)) {
            Log::warning("cannot open preference store " + path + ": " + why);
            moveAside(path);
            continue;
        }
        if (error) *error = "cannot open preference store " + path + ": " + why;
        return nullptr;
    }
    return nullptr;
}

// The returned reference lasts until the key is erased, the cache is cleared or, for a failed
// read, the next failure overwrites `unread_`. Adding other keys does not move it. The getters
// copy the value out at once, so no caller outside the class holds one.
const PreferenceStore::Cached& PreferenceStore::cached(const std::string& key) const {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Cached entry;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        entry.type = sqlite3_column_int(select_, 0);
        switch (Type(entry.type)) {
        case Type::Int: entry.i = sqlite3_column_int(select_, 1); break;
        case Type::Float: entry.f = float(sqlite3_column_double(select_, 1)); break;
        case Type::String: {
            const unsigned char* text = sqlite3_column_text(select_, 1);
            // The length is asked for after the text, so it counts the bytes of the UTF-8 form,
            // and a string with zero bytes inside is kept whole.
            entry.s.assign(text ? reinterpret_cast<const char*>(text) : "", size_t(sqlite3_column_bytes(select_, 1)));
            break;
        }
        default: break; // a type this game never writes reads as every default
        }
    }
    // Resetting ends the read; a select left open would keep holding its view of the database. The
    // text pointer dies here too, so the string was copied before.
    sqlite3_reset(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The read failed (the file locked, an I/O error): defaults this time, the file is asked again.
        unread_ = Cached{};
        return unread_;
    }
    // A key the file does not hold is kept as well, with type 0, so asking for it again stays in
    // memory.
    return cache_.emplace(key, std::move(entry)).first->second;
}

// Nothing is converted: the stored type must match. An absent key has type 0, which equals none of
// the three types, so it gives the default by the same test.
int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    const Cached& c = cached(key);
    return c.type == int(Type::Int) ? c.i : defaultValue;
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
    const Cached& c = cached(key);
    return c.type == int(Type::Float) ? c.f : defaultValue;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Cached& c = cached(key);
    return c.type == int(Type::String) ? c.s : defaultValue;
}

// `value` must point to an int, a float or a std::string, as `type` says, since it is cast without
// a check. Outside a transaction the single statement commits by itself.
bool PreferenceStore::write(const std::string& key, Type type, const void* value) {
    if (beforeWriteForTests) beforeWriteForTests(key);
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, int(type));
    switch (type) {
    case Type::Int: sqlite3_bind_int(upsert_, 3, *static_cast<const int*>(value)); break;
    case Type::Float: sqlite3_bind_double(upsert_, 3, double(*static_cast<const float*>(value))); break;
    case Type::String: {
        auto* s = static_cast<const std::string*>(value);
        sqlite3_bind_text(upsert_, 3, s->data(), int(s->size()), SQLITE_TRANSIENT);
        break;
    }
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        Log::error("preference store: cannot write " + key + ": " + sqlite3_errmsg(db_));
        // Dooms the whole transaction, even if the callback ignores this result and answers true.
        if (transactionDepth_ > 0) transactionFailed_ = true;
        // Forgetting the key makes the next read ask the file what it really holds.
        cache_.erase(key);
        return false;
    }
    Cached& c = cache_[key];
    // Clears what an earlier value of another type left in the other fields.
    c = Cached{};
    c.type = int(type);
    switch (type) {
    case Type::Int: c.i = *static_cast<const int*>(value); break;
    case Type::Float: c.f = *static_cast<const float*>(value); break; // stored as a double, read back exactly
    case Type::String: c.s = *static_cast<const std::string*>(value); break;
    }
    return true;
}

bool PreferenceStore::transaction(const std::function<bool()>& writes) {
    // SQLite does not nest BEGIN, so an inner call just runs inside the outer one. If it answers
    // false the outer transaction is undone as well: with an outer write of one key, a failing
    // inner call and an outer callback answering true, none of the writes is kept.
    if (transactionDepth_ > 0) {
        const bool ok = writes();
        if (!ok) transactionFailed_ = true;
        return ok;
    }
    // IMMEDIATE takes the write lock at the start, so a locked file shows up here, before `writes`
    // has run at all.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::error(std::string("preference store: cannot start a transaction: ") + sqlite3_errmsg(db_));
        return false;
    }
    transactionDepth_ = 1;
    transactionFailed_ = false;
    bool ok = false;
    try {
        ok = writes() && !transactionFailed_;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        cache_.clear(); // it may hold writes that were just undone
        transactionDepth_ = 0;
        throw;
    }
    transactionDepth_ = 0;
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (ok) Log::error(std::string("preference store: cannot commit: ") + sqlite3_errmsg(db_));
    // Reached when the callback or a write failed and also when the commit did. SQLite may have
    // rolled back by itself already; the error this then gives is ignored.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    cache_.clear(); // it may hold writes that were just undone
    return false;
}

bool PreferenceStore::setInt(const std::string& key, int value) { return write(key, Type::Int, &value); }
bool PreferenceStore::setFloat(const std::string& key, float value) { return write(key, Type::Float, &value); }
bool PreferenceStore::setString(const std::string& key, const std::string& value) { return write(key, Type::String, &value); }

// A read that failed also has type 0, so the key then counts as absent.
bool PreferenceStore::hasKey(const std::string& key) const { return cached(key).type != 0; }

// Deleting a key that is not there succeeds. The cached entry goes either way, so the next read
// asks the file.
bool PreferenceStore::deleteKey(const std::string& key) {
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    cache_.erase(key);
    if (rc != SQLITE_DONE) {
        Log::error("preference store: cannot delete " + key + ": " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool PreferenceStore::deleteAll() {
    std::string error;
    cache_.clear();
    if (!exec(db_, "DELETE FROM prefs;", &error)) {
        Log::error("preference store: cannot clear: " + error);
        return false;
    }
    return true;
}

bool PreferenceStore::flush() {
    std::string error;
    if (!exec(db_, "PRAGMA wal_checkpoint(FULL);", &error)) {
        Log::error("preference store: cannot flush: " + error);
        return false;
    }
    return true;
}

PreferenceStore* PreferenceStore::current() { return gCurrent; }
void PreferenceStore::setCurrent(PreferenceStore* store) { gCurrent = store; }

namespace {
// Logs on each call made without a store, not just the first.
PreferenceStore* storeOrLog() {
    PreferenceStore* s = PreferenceStore::current();
    if (!s) Log::error("no preference store is open");
    return s;
}
} // namespace

int Prefs::getInt(const std::string& key, int d) {
    auto* s = storeOrLog();
    return s ? s->getInt(key, d) : d;
}
float Prefs::getFloat(const std::string& key, float d) {
    auto* s = storeOrLog();
    return s ? s->getFloat(key, d) : d;
}
std::string Prefs::getString(const std::string& key, const std::string& d) {
    auto* s = storeOrLog();
    return s ? s->getString(key, d) : d;
}
void Prefs::setInt(const std::string& key, int v) {
    if (auto* s = storeOrLog()) s->setInt(key, v);
}
void Prefs::setFloat(const std::string& key, float v) {
    if (auto* s = storeOrLog()) s->setFloat(key, v);
}
void Prefs::setString(const std::string& key, const std::string& v) {
    if (auto* s = storeOrLog()) s->setString(key, v);
}
bool Prefs::hasKey(const std::string& key) {
    auto* s = storeOrLog();
    return s && s->hasKey(key);
}
void Prefs::deleteKey(const std::string& key) {
    if (auto* s = storeOrLog()) s->deleteKey(key);
}
void Prefs::deleteAll() {
    if (auto* s = storeOrLog()) s->deleteAll();
}
// Without a store `writes` is not run at all.
bool Prefs::transaction(const std::function<bool()>& writes) {
    auto* s = storeOrLog();
    return s && s->transaction(writes);
}

} // namespace wd
