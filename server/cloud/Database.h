#pragma once
#include "server/cloud/Sql.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wd::cloud {

// A pool of connections to one database (a SQLite file or a PostgreSQL URL) and the transaction
// runner every request goes through. The schema is created or migrated when the database opens.
class Database {
public:
    // `target` is "postgresql://..." (or "postgres://...") or the path of a SQLite file. Throws
    // StorageError when the database cannot be reached or migrated.
    static std::unique_ptr<Database> open(const std::string& target, size_t poolSize);
    ~Database();

    SqlDialect dialect() const { return dialect_; }
    const std::string& description() const { return description_; }

    // Runs `work` in one transaction and commits it. A conflict with a concurrent transaction rolls
    // back and runs `work` again (a bounded number of times); any other error rolls back and is
    // rethrown. `write` takes SQLite's write lock at the start, so read-modify-write never upgrades.
    void transaction(const std::function<void(SqlConnection&)>& work, bool write = true);

    // Runs `work` on a pooled connection outside a transaction (one statement, autocommit).
    void withConnection(const std::function<void(SqlConnection&)>& work);

    // Serialises transactions that pass the same key: PostgreSQL advisory locks held until the end
    // of the transaction; on SQLite the write lock of BEGIN IMMEDIATE already does it.
    static void lockKey(SqlConnection& c, const std::string& key, bool shared = false);

private:
    Database(std::string target, SqlDialect dialect, size_t poolSize);
    std::unique_ptr<SqlConnection> connect() const;
    std::unique_ptr<SqlConnection> acquire();
    void release(std::unique_ptr<SqlConnection> c);
    void rollbackAndRelease(std::unique_ptr<SqlConnection> c, bool begun);
    void migrate();

    std::string target_;
    std::string description_;
    SqlDialect dialect_;
    size_t poolSize_;
    size_t created_ = 0;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::mutex sqliteWriter_;
};

} // namespace wd::cloud
