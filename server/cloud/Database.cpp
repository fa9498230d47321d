#include "server/cloud/Database.h"

#include "server/cloud/PostgresConnection.h"
#include "server/cloud/Schema.h"
#include "server/cloud/SqliteConnection.h"

#include <chrono>
#include <random>
#include <thread>

namespace wd::cloud {

namespace {
bool isPostgresUrl(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::string withoutPassword(const std::string& url) {
    // postgresql://user:secret@host/db -> postgresql://user@host/db, so a log never shows it.
    auto scheme = url.find("://");
    auto at = url.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme == std::string::npos || at == std::string::npos) return url;
    auto colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon) + url.substr(at);
}
} // namespace

std::unique_ptr<Database> Database::open(const std::string& target, size_t poolSize) {
    SqlDialect dialect = isPostgresUrl(target) ? SqlDialect::Postgres : SqlDialect::Sqlite;
    std::unique_ptr<Database> db(new Database(target, dialect, poolSize < 1 ? 1 : poolSize));
    db->migrate();
    return db;
}

Database::Database(std::string target, SqlDialect dialect, size_t poolSize)
    : target_(std::move(target)), dialect_(dialect), poolSize_(poolSize) {
    description_ = dialect_ == SqlDialect::Postgres ? "PostgreSQL " + withoutPassword(target_) : "SQLite " + target_;
}

Database::~Database() = default;

std::unique_ptr<SqlConnection> Database::connect() const {
    if (dialect_ == SqlDialect::Postgres) return std::make_unique<PostgresConnection>(target_);
    return std::make_unique<SqliteConnection>(target_);
}

std::unique_ptr<SqlConnection> Database::acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || created_ < poolSize_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
    }
    ++created_;
    lock.unlock();
    try {
        return connect();
    } catch (...) {
        std::lock_guard relock(mutex_);
        --created_;
        available_.notify_one();
        throw;
    }
}

void Database::release(std::unique_ptr<SqlConnection> c) {
    std::lock_guard lock(mutex_);
    if (c) idle_.push_back(std::move(c));
    else --created_;
    available_.notify_one();
}

void Database::withConnection(const std::function<void(SqlConnection&)>& work) {
    auto c = acquire();
    try {
        work(*c);
        c->flush();
    } catch (...) {
        release(std::move(c));
        throw;
    }
    release(std::move(c));
}

void Database::rollbackAndRelease(std::unique_ptr<SqlConnection> c, bool begun) {
    // A connection whose rollback fails is in an unknown state: drop it rather than reuse it.
    if (begun) {
        try {
            c->rollback();
        } catch (...) {
            c.reset();
        }
    }
    release(std::move(c));
}

void Database::transaction(const std::function<void(SqlConnection&)>& work, bool write) {
    thread_local std::minstd_rand jitter(std::random_device{}());
    constexpr int kAttempts = 30;
    // SQLite takes one writer at a time anyway; queueing this process's writers here, in order,
    // avoids the busy handler's sleeps that otherwise stretch the latency tail under load.
    std::unique_lock<std::mutex> writer;
    if (dialect_ == SqlDialect::Sqlite && write) writer = std::unique_lock(sqliteWriter_);
    for (int attempt = 1;; ++attempt) {
        auto c = acquire();
        bool begun = false;
        try {
            // On PostgreSQL the BEGIN travels with the transaction's first statement, and the
            // statements whose results are not needed (locks, writes) with the next one or the COMMIT.
            if (dialect_ == SqlDialect::Sqlite) c->script(write ? "BEGIN IMMEDIATE" : "BEGIN");
            else c->queue("BEGIN");
            begun = true;
            work(*c);
            if (dialect_ == SqlDialect::Sqlite) c->script("COMMIT");
            else c->query("COMMIT");
            release(std::move(c));
            return;
        } catch (const StorageError& e) {
            rollbackAndRelease(std::move(c), begun);
            if (!e.retryable() || attempt >= kAttempts) throw;
            std::this_thread::sleep_for(std::chrono::microseconds(200 + jitter() % (500 * attempt)));
        } catch (...) {
            rollbackAndRelease(std::move(c), begun);
            throw;
        }
    }
}

void Database::lockKey(SqlConnection& c, const std::string& key, bool shared) {
    if (c.dialect() != SqlDialect::Postgres) return;
    // Queued: the lock is taken (waiting if need be) before the next statement runs.
    c.queue(shared ? "SELECT pg_advisory_xact_lock_shared(hashtextextended(?, 0))"
                   : "SELECT pg_advisory_xact_lock(hashtextextended(?, 0))",
            {key});
}

void Database::migrate() {
    transaction([&](SqlConnection& c) {
        lockKey(c, "wreckdoll-cloud schema");
        Schema::migrate(c);
    });
}

} // namespace wd::cloud
