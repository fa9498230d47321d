#pragma once
#include "server/cloud/Sql.h"

struct pg_conn;
struct pg_result;

namespace wd::cloud {

// A libpq connection. `?` placeholders become $1, $2 ... and every value is sent as a parameter.
class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlRows query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    void script(std::string_view sql) override;
    SqlDialect dialect() const override { return SqlDialect::Postgres; }

private:
    // Throws StorageError unless `result` reports success.
    void check(pg_result* result);
    pg_conn* conn_ = nullptr;
};

} // namespace wd::cloud
