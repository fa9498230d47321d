#pragma once
#include "server/cloud/Sql.h"

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace wd::cloud {

// A SQLite connection in WAL mode with a busy timeout, so several connections of one process (and
// several processes on one file) take turns instead of failing. Statements are compiled once per
// connection and kept (the server's are a small fixed set).
class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlRows query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    void script(std::string_view sql) override;
    SqlDialect dialect() const override { return SqlDialect::Sqlite; }

private:
    [[noreturn]] void fail(int code, std::string_view what);
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

} // namespace wd::cloud
