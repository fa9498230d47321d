/*
 * Runs SQL on one libpq connection, either at once or held back and sent in batches. `query` runs
 * directly while nothing is queued; otherwise its statement joins the queue's end and `pipeline`
 * sends the whole batch, so statements keep the order they were given in. `flush`, `script` and a
 * full queue send the batch too. Both ways share `prepared_`, which maps a numbered statement text
 * to its name in the current session and must be emptied whenever the session is replaced.
 * Failures the server reports drop the queue through `recover` and leave as a `StorageError` that
 * says whether a retry may help.
 */
#include "server/cloud/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>

namespace wd::cloud {

namespace {

constexpr Oid kByteaOid = 17;
// Statements built from outside input would never repeat; past this many, new texts run unprepared.
constexpr size_t kMaxPrepared = 256;

// Turns the callers' question marks into PostgreSQL's numbered ones: "a = ? AND b = ?" becomes "a
// = $1 AND b = $2". Quotes are not looked at, so a question mark inside an SQL literal would be
// numbered as well; such text has to go in as a parameter.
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

// Results arrive as text, where the bytes of a bytea are written as \x and two hex digits each:
// \x4142 becomes "AB". Text without that start is returned unchanged.
std::string decodeBytea(const char* text, size_t size) {
    if (size < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text, size);
    std::string out;
    out.reserve((size - 2) / 2);
    for (size_t i = 2; i + 1 < size; i += 2) out += char(hexValue(text[i]) * 16 + hexValue(text[i + 1]));
    return out;
}

// These states come from a clash with other work, which a new attempt may not meet: a
// serialization failure, a deadlock, a unique key another transaction may have inserted first, and
// a lock that was not available. Errors raised by libpq itself, such as a lost connection, can
// lack a state and count as not retryable.
bool retryableState(const char* state) {
    if (!state) return false;
    return !strcmp(state, "40001") || !strcmp(state, "40P01") || !strcmp(state, "23505") || !strcmp(state, "55P03");
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};

} // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
    conn_ = PQconnectdb(url.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // The text is copied before PQfinish frees the connection that owns it. The connection is
        // closed here because no destructor runs for an object whose constructor throws.
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        PQfinish(conn_);
        conn_ = nullptr;
        throw StorageError("cannot connect to PostgreSQL: " + message, false);
    }
    script("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

void PostgresConnection::recover() {
    queued_.clear();
    // A connection that still works keeps its session and its prepared statements. No ROLLBACK is
    // sent here, so a transaction that has failed stays open until `rollback`.
    if (PQstatus(conn_) != CONNECTION_OK) {
        PQreset(conn_);
        prepared_.clear(); // a new session knows none of them
    }
}

void PostgresConnection::check(pg_result* result) {
    auto status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    std::string message = PQresultErrorMessage(result);
    bool retryable = retryableState(state);
    recover();
    throw StorageError("PostgreSQL: " + message, retryable);
}

// Gives the name to run `text` by, preparing it on first use; null means the table is full and the
// caller must send the text itself. The entry is made only after the server has accepted the
// statement.
const std::string* PostgresConnection::prepared(const std::string& text, int params) {
    if (auto it = prepared_.find(text); it != prepared_.end()) return &it->second;
    if (prepared_.size() >= kMaxPrepared) return nullptr;
    std::string name = "wd" + std::to_string(prepared_.size());
    std::unique_ptr<PGresult, ResultDeleter> result(PQprepare(conn_, name.c_str(), text.c_str(), params, nullptr));
    check(result.get());
    return &prepared_.emplace(text, std::move(name)).first->second;
}

namespace {
// Parameters as libpq takes them: texts and blobs sent from where they are, numbers as text.
struct Bound {
    // Holds pointers into `params` and into its own `texts`, so both must outlive the call that
    // sends them, and `texts` gets its full size first so that no string moves later. A null
    // pointer means SQL NULL; an empty string still has an address and stays an empty string.
    // Format 1 marks a blob as binary, where the length counts and zero bytes are kept.
    explicit Bound(const std::vector<SqlValue>& params)
        : texts(params.size()), values(params.size()), lengths(params.size()), formats(params.size()) {
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& v = params[i];
            if (std::holds_alternative<std::nullptr_t>(v)) {
                values[i] = nullptr;
                continue;
            }
            if (auto* n = std::get_if<int64_t>(&v)) {
                texts[i] = std::to_string(*n);
            } else if (auto* d = std::get_if<double>(&v)) {
                char buffer[40];
                // 17 significant digits bring the same double back when read. The longest result,
                // such as -1.7976931348623157e+308, has 24 characters and fits the buffer.
                snprintf(buffer, sizeof buffer, "%.17g", *d);
                texts[i] = buffer;
            } else if (auto* s = std::get_if<std::string>(&v)) {
                values[i] = s->data();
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
    }
    int count() const { return int(values.size()); }
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

SqlRows rowsOf(PGresult* result) {
    SqlRows rows;
    int found = PQntuples(result);
    int columns = PQnfields(result);
    rows.reserve(size_t(found));
    for (int r = 0; r < found; ++r) {
        SqlRow row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            // NULL has to be asked for separately, because libpq gives an empty text for it too.
            if (PQgetisnull(result, r, c)) {
                row.emplace_back(std::nullopt);
                continue;
            }
            const char* value = PQgetvalue(result, r, c);
            size_t size = size_t(PQgetlength(result, r, c));
            if (PQftype(result, c) == kByteaOid) row.emplace_back(decodeBytea(value, size));
            else row.emplace_back(std::string(value, size));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A long run of queued writes goes out before it grows large (and before the server's answers to
// it could fill the socket while this side is still sending).
constexpr size_t kMaxQueued = 64;
} // namespace

SqlRows PostgresConnection::query(std::string_view sql, const std::vector<SqlValue>& params) {
    std::string text = numbered(sql);
    if (!queued_.empty()) { // the held-back statements go first, in the same round trip
        queued_.push_back(Statement{std::move(text), params});
        return pipeline(true);
    }
    Bound bound(params);
    const std::string* name = prepared(text, bound.count());
    std::unique_ptr<PGresult, ResultDeleter> result(
        name ? PQexecPrepared(conn_, name->c_str(), bound.count(), bound.values.data(), bound.lengths.data(),
                              bound.formats.data(), 0)
             : PQexecParams(conn_, text.c_str(), bound.count(), nullptr, bound.values.data(), bound.lengths.data(),
                            bound.formats.data(), 0));
    check(result.get());
    return rowsOf(result.get());
}

void PostgresConnection::queue(std::string_view sql, const std::vector<SqlValue>& params) {
    queued_.push_back(Statement{numbered(sql), params});
    // The 64th statement sends the batch. A queued statement's error therefore shows up in a later
    // call, whichever one sends it, and not where it was queued.
    if (queued_.size() >= kMaxQueued) pipeline(false);
}

void PostgresConnection::flush() {
    if (!queued_.empty()) pipeline(false);
}

SqlRows PostgresConnection::pipeline(bool wantLast) {
    // The batch leaves the queue before anything can throw, so a failure never sends it twice. It
    // must stay unchanged until the results are read, as `expected` points at its texts.
    std::vector<Statement> batch = std::move(queued_);
    queued_.clear();
    if (PQenterPipelineMode(conn_) != 1) {
        recover();
        throw StorageError(std::string("PostgreSQL: cannot pipeline: ") + PQerrorMessage(conn_), false);
    }
    // What each result that comes back answers: a statement being prepared, or a statement's run.
    struct Expected {
        bool prepare;
        const std::string* text;
    };
    // Filled in sending order, which is also the order of the results. Two statements with the
    // same new text give three entries: one preparation and two runs.
    std::vector<Expected> expected;
    std::string error;
    for (const Statement& st : batch) {
        Bound bound(st.params);
        const std::string* name = nullptr;
        if (auto it = prepared_.find(st.text); it != prepared_.end()) {
            name = &it->second;
        } else if (prepared_.size() < kMaxPrepared) {
            std::string fresh = "wd" + std::to_string(prepared_.size());
            if (!PQsendPrepare(conn_, fresh.c_str(), st.text.c_str(), bound.count(), nullptr)) break;
            // Entered before the server has answered, so that a later statement of this batch with
            // the same text already runs by name. `bound` may end with each round, since libpq
            // copies what it sends into its own buffer.
            name = &prepared_.emplace(st.text, std::move(fresh)).first->second;
            expected.push_back({true, &st.text});
        }
        int sent = name ? PQsendQueryPrepared(conn_, name->c_str(), bound.count(), bound.values.data(), bound.lengths.data(),
                                              bound.formats.data(), 0)
                        : PQsendQueryParams(conn_, st.text.c_str(), bound.count(), nullptr, bound.values.data(),
                                            bound.lengths.data(), bound.formats.data(), 0);
        if (!sent) break;
        expected.push_back({false, &st.text});
    }
    size_t runs = 0;
    for (const Expected& e : expected) runs += e.prepare ? 0 : 1;
    if (runs < batch.size() || !PQpipelineSync(conn_)) {
        // Could not even send it all: the session is in no known state, so it starts afresh.
        std::string message = PQerrorMessage(conn_);
        PQexitPipelineMode(conn_);
        queued_.clear();
        PQreset(conn_);
        prepared_.clear();
        throw StorageError("PostgreSQL: " + message, false);
    }

    // Every result up to the sync is read, so the connection is ready for the next statement; the
    // first failure is the one reported (the statements after it are skipped by the server).
    SqlRows rows;
    const char* failedState = nullptr;
    std::string state;
    size_t next = 0;
    // In a pipeline a null ends the results of one statement, so a single null is normal and only
    // two in a row end the loop. One preparation and one run arrive as result, null, result, null,
    // sync.
    for (int nulls = 0;;) {
        PGresult* raw = PQgetResult(conn_);
        if (!raw) {
            if (++nulls > 1) break; // nothing more is coming: the connection failed
            continue;
        }
        nulls = 0;
        std::unique_ptr<PGresult, ResultDeleter> result(raw);
        auto status = PQresultStatus(raw);
        if (status == PGRES_PIPELINE_SYNC) break;
        if (next >= expected.size()) continue;
        const Expected& what = expected[next++];
        bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        // The name was entered when the preparation was sent; left in place, it would make later
        // calls run a statement the server does not have.
        if (!ok && what.prepare) prepared_.erase(*what.text);
        if (!ok && error.empty()) {
            error = status == PGRES_PIPELINE_ABORTED ? "statement skipped" : PQresultErrorMessage(raw);
            // The state is copied because the result that owns it is cleared at the end of this
            // round.
            if (const char* s = PQresultErrorField(raw, PG_DIAG_SQLSTATE)) state = s;
            failedState = state.c_str();
        }
        // The last entry is the run of the last statement, which is the one `query` appended; rows
        // of earlier statements are dropped.
        if (ok && wantLast && next == expected.size()) rows = rowsOf(raw);
    }
    // Pipeline mode ends only after the sync has been read, and before `recover` or another call
    // uses the connection, since PQexec is refused inside it.
    PQexitPipelineMode(conn_);
    if (!error.empty()) {
        bool retryable = retryableState(failedState);
        recover();
        throw StorageError("PostgreSQL: " + error, retryable);
    }
    return rows;
}

void PostgresConnection::rollback() {
    queued_.clear(); // never sent: nothing of them to undo
    script("ROLLBACK");
}

void PostgresConnection::script(std::string_view sql) {
    // Queued writes go out first, so this text takes effect after them. `rollback` empties the
    // queue beforehand for that reason.
    flush();
    std::string text(sql);
    // PQexec takes several statements separated by semicolons and no parameters; it stops at the
    // first that fails, and that failure is the result checked.
    std::unique_ptr<PGresult, ResultDeleter> result(PQexec(conn_, text.c_str()));
    check(result.get());
}

} // namespace wd::cloud
