#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wd::cloud {

// Bytes bound as a binary parameter (BLOB / BYTEA).
struct SqlBlob {
    std::string bytes;
};

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string, SqlBlob>;
// One result row: each column as text (blobs as their raw bytes), or nothing for NULL.
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

enum class SqlDialect { Sqlite, Postgres };

// A failed statement. `retryable` marks a conflict between concurrent transactions (busy database,
// serialisation failure, deadlock, a lost race on a unique key) that a fresh attempt may pass.
class StorageError : public std::runtime_error {
public:
    StorageError(const std::string& message, bool retryable) : std::runtime_error(message), retryable_(retryable) {}
    bool retryable() const { return retryable_; }

private:
    bool retryable_;
};

// One database connection. Statements use `?` placeholders in both dialects; every outside value
// travels as a bound parameter, never inside the SQL text.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlRows query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // A statement whose result is not needed: it may be held back and sent together with the next
    // one (in order, so what follows sees its effect), saving a round trip to the database. Its
    // failure then surfaces at the next statement or at `flush`, failing the transaction either way.
    virtual void queue(std::string_view sql, const std::vector<SqlValue>& params = {}) { query(sql, params); }
    // Sends whatever `queue` held back.
    virtual void flush() {}
    // Ends the current transaction without its effects; what `queue` held back is dropped.
    virtual void rollback() { script("ROLLBACK"); }
    // Several statements without parameters (schema scripts).
    virtual void script(std::string_view sql) = 0;
    virtual SqlDialect dialect() const = 0;

    // The SQL that binds a JSON document parameter.
    std::string_view jsonParam() const { return dialect() == SqlDialect::Postgres ? "CAST(? AS jsonb)" : "?"; }
    // The SQL that reads a JSON column as text.
    std::string jsonColumn(std::string_view column) const {
        return dialect() == SqlDialect::Postgres ? std::string(column) + "::text" : std::string(column);
    }
};

inline int64_t toInt(const std::optional<std::string>& v, int64_t fallback = 0) { return v ? std::stoll(*v) : fallback; }

} // namespace wd::cloud
