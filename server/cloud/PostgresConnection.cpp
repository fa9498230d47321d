#include "server/cloud/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>

namespace wd::cloud {

namespace {

constexpr Oid kByteaOid = 17;
// Statements built from outside input would never repeat; past this many, new texts run unprepared.
constexpr size_t kMaxPrepared = 256;

std::string numbered(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (char c : sql) {
        if (c == '?') out += "$" + std::to_string(++n);
        else out += c;
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

std::string decodeBytea(const char* text, size_t size) {
    if (size < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text, size);
    std::string out;
    out.reserve((size - 2) / 2);
    for (size_t i = 2; i + 1 < size; i += 2) out += char(hexValue(text[i]) * 16 + hexValue(text[i + 1]));
    return out;
}

bool retryableState(const char* state) {
    if (!state) return false;
    return !strcmp(state, "40001") || !strcmp(state, "40P01") || !strcmp(state, "23505") ||
           !strcmp(state, "55P03");
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};

} // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
    conn_ = PQconnectdb(url.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        PQfinish(conn_);
        conn_ = nullptr;
        throw StorageError("cannot connect to PostgreSQL: " + message, false);
    }
    script("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

void PostgresConnection::check(pg_result* result) {
    auto status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    std::string message = PQresultErrorMessage(result);
    if (PQstatus(conn_) != CONNECTION_OK) {
        PQreset(conn_);
        prepared_.clear(); // a new session knows none of them
    }
    throw StorageError("PostgreSQL: " + message, retryableState(state));
}

const std::string* PostgresConnection::prepared(const std::string& text, int params) {
    if (auto it = prepared_.find(text); it != prepared_.end()) return &it->second;
    if (prepared_.size() >= kMaxPrepared) return nullptr;
    std::string name = "wd" + std::to_string(prepared_.size());
    std::unique_ptr<PGresult, ResultDeleter> result(PQprepare(conn_, name.c_str(), text.c_str(), params, nullptr));
    check(result.get());
    return &prepared_.emplace(text, std::move(name)).first->second;
}

SqlRows PostgresConnection::query(std::string_view sql, const std::vector<SqlValue>& params) {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size());
    std::vector<int> formats(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlValue& v = params[i];
        if (std::holds_alternative<std::nullptr_t>(v)) {
            values[i] = nullptr;
            continue;
        }
        if (auto* n = std::get_if<int64_t>(&v)) texts[i] = std::to_string(*n);
        else if (auto* d = std::get_if<double>(&v)) {
            char buffer[40];
            snprintf(buffer, sizeof buffer, "%.17g", *d);
            texts[i] = buffer;
        } else if (auto* s = std::get_if<std::string>(&v)) {
            values[i] = s->data(); // sent from where it is: no copy
            lengths[i] = int(s->size());
            continue;
        } else {
            const std::string& bytes = std::get<SqlBlob>(v).bytes;
            values[i] = bytes.data();
            lengths[i] = int(bytes.size());
            formats[i] = 1;
            continue;
        }
        values[i] = texts[i].data();
        lengths[i] = int(texts[i].size());
    }
    std::string text = numbered(sql);
    int count = int(params.size());
    const std::string* name = prepared(text, count);
    std::unique_ptr<PGresult, ResultDeleter> result(
        name ? PQexecPrepared(conn_, name->c_str(), count, values.data(), lengths.data(), formats.data(), 0)
             : PQexecParams(conn_, text.c_str(), count, nullptr, values.data(), lengths.data(), formats.data(), 0));
    check(result.get());
    SqlRows rows;
    int found = PQntuples(result.get());
    int columns = PQnfields(result.get());
    rows.reserve(size_t(found));
    for (int r = 0; r < found; ++r) {
        SqlRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.get(), r, c)) {
                row.emplace_back(std::nullopt);
                continue;
            }
            const char* value = PQgetvalue(result.get(), r, c);
            size_t size = size_t(PQgetlength(result.get(), r, c));
            if (PQftype(result.get(), c) == kByteaOid) row.emplace_back(decodeBytea(value, size));
            else row.emplace_back(std::string(value, size));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PostgresConnection::script(std::string_view sql) {
    std::string text(sql);
    std::unique_ptr<PGresult, ResultDeleter> result(PQexec(conn_, text.c_str()));
    check(result.get());
}

} // namespace wd::cloud
