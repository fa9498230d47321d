/*
 * Runs SQL on one SQLite handle and turns the results into rows of optional strings. Opening sets
 * the handle up, query compiles or reuses a statement, binds, steps and copies the rows out, and
 * script runs parameterless SQL. Failures leave as StorageError, marked retryable when SQLite
 * reports a busy or locked database. The handle is opened without SQLite's own mutex, so two
 * threads must not use one connection at the same time.
 */
#include "server/cloud/SqliteConnection.h"

#include <sqlite3.h>

namespace wd::cloud {

namespace {
// Statements built from outside input would never repeat; past this many, new texts are not kept.
constexpr size_t kMaxStatements = 256;

bool isBusy(int code) {
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff is 5, SQLITE_BUSY.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
} // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message is copied before
        // the close that frees it, and the close is needed here because the destructor does not
        // run when a constructor throws.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open SQLite database " + path + ": " + message, false);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Set before the script below, so that the switch to WAL also waits up to 15 seconds for a
    // lock.
    sqlite3_busy_timeout(db_, 15000);
    script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a handle that still has any.
    for (auto& [text, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqliteConnection::fail(int code, std::string_view what) {
    // The message is built before the exception unwinds the caller, so a statement's cleanup
    // cannot replace it.
    throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db_), isBusy(code));
}

SqlRows SqliteConnection::query(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    auto cached = statements_.find(std::string(sql));
    bool keep = cached != statements_.end();
    if (keep) {
        stmt = cached->second;
    } else {
        rc = sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) fail(rc, "SQLite prepare");
        // Once 256 texts are kept, a new one is still compiled and run, but finalised at the end
        // of this call.
        if (statements_.size() < kMaxStatements) {
            statements_.emplace(std::string(sql), stmt);
            keep = true;
        }
    }
    // A kept statement is reset for its next use (releasing what it holds), any other finalised.
    struct Release {
        sqlite3_stmt* s;
        bool keep;
        ~Release() {
            if (!keep) {
                sqlite3_finalize(s);
                return;
            }
            // Runs on errors too. Clearing the bindings drops the pointers into the caller's
            // values before those can go away.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } release{stmt, keep};

    // Bound in place (SQLITE_STATIC): the values outlive this call, which resets the statement.
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers its parameters from 1.
        int index = int(i) + 1;
        const SqlValue& v = params[i];
        if (std::holds_alternative<std::nullptr_t>(v)) rc = sqlite3_bind_null(stmt, index);
        else if (auto* n = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(stmt, index, *n);
        else if (auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, index, *d);
        else if (auto* s = std::get_if<std::string>(&v))
            rc = sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        else {
            const auto& b = std::get<SqlBlob>(v).bytes;
            rc = sqlite3_bind_blob64(stmt, index, b.data(), b.size(), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK) fail(rc, "SQLite bind");
    }

    SqlRows rows;
    while (true) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) fail(rc, "SQLite step");
        int columns = sqlite3_column_count(stmt);
        SqlRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            int type = sqlite3_column_type(stmt, c);
            if (type == SQLITE_NULL) {
                row.emplace_back(std::nullopt);
            } else if (type == SQLITE_BLOB) {
                // SQLite returns a null pointer for a zero-length blob, which becomes an empty
                // string here and so stays distinct from NULL.
                auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                row.emplace_back(std::string(data ? data : "", size_t(sqlite3_column_bytes(stmt, c))));
            } else if (type == SQLITE_FLOAT) {
                char buffer[40];
                // Seventeen significant digits are enough to read the same double back; 0.1
                // becomes "0.10000000000000001".
                snprintf(buffer, sizeof buffer, "%.17g", sqlite3_column_double(stmt, c));
                row.emplace_back(std::string(buffer));
            } else {
                // Integers come this way too, 42 as "42". The text is fetched before its byte
                // count because the fetch may convert the value.
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(std::string(text, size_t(sqlite3_column_bytes(stmt, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void SqliteConnection::script(std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageError("SQLite: " + message, isBusy(rc));
    }
}

} // namespace wd::cloud
