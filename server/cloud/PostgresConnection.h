#pragma once
#include "server/cloud/Sql.h"

#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace wd::cloud {

// A libpq connection. `?` placeholders become $1, $2 ... and every value is sent as a parameter.
// Each statement text is prepared once per connection (the server's statements are a small fixed
// set), so the database parses and plans it once instead of on every request. Statements queued
// with `queue` go out in one pipeline with the next query, one round trip for all of them.
class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlRows query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    void queue(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    void flush() override;
    void rollback() override;
    void script(std::string_view sql) override;
    SqlDialect dialect() const override { return SqlDialect::Postgres; }

private:
    // Throws StorageError unless `result` reports success.
    void check(pg_result* result);
    struct Statement {
        std::string text; // with $1, $2 ...
        std::vector<SqlValue> params;
    };
    // The prepared statement's name for `text`, preparing it first; empty once the cache is full.
    const std::string* prepared(const std::string& text, int params);
    // Sends the queued statements as one pipeline; the rows of the last one when `wantLast`.
    SqlRows pipeline(bool wantLast);
    // After an error: a broken connection is opened afresh, knowing no statements.
    void recover();
    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_; // numbered SQL text -> statement name
    std::vector<Statement> queued_;
};

} // namespace wd::cloud
