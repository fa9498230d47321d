/*
 * Queues event names in an SQLite table and posts them to the backend as JSON batches. push
 * inserts a row, pump starts batches up to the limit through sendBatch, and each answer ends in
 * finishBatch, which deletes the batch's rows or begins a pause. Rows stay in the table while
 * their batch is in flight, so `sentUpTo` is what keeps the next batch from picking them again.
 * The queue and its pending answers share State, and the database closes with the last holder.
 */
#include "services/AnalyticsQueue.h"

#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// One statement with integer or text parameters; `row` sees each result row.
bool run(sqlite3* db, const char* sql, std::initializer_list<long long> numbers, const std::string* text = nullptr,
         const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        wd::Log::error(std::string("Analytics queue: ") + sqlite3_errmsg(db));
        return false;
    }
    int index = 1;
    if (text) sqlite3_bind_text(stmt, index++, text->data(), int(text->size()), SQLITE_TRANSIENT);
    for (long long n : numbers) sqlite3_bind_int64(stmt, index++, n);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (row) row(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        wd::Log::error(std::string("Analytics queue: ") + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const char* schema = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                         "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);";
    char* message = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        // sqlite3_open can leave a handle behind even when it fails, so the message is read from
        // it before the close; both cleanup calls accept null.
        if (error) *error = message ? message : (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 200);
    return std::unique_ptr<AnalyticsQueue>(new AnalyticsQueue(db));
}

AnalyticsQueue::AnalyticsQueue(sqlite3* db) : state_(std::make_shared<State>()) { state_->db = db; }
AnalyticsQueue::~AnalyticsQueue() = default;
AnalyticsQueue::State::~State() { sqlite3_close(db); }

bool AnalyticsQueue::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
}

bool AnalyticsQueue::push(const std::string& name) {
    if (!isValidName(name)) {
        wd::Log::warning("Analytics event not kept, the intake would refuse its name: " + name.substr(0, 100));
        return false;
    }
    if (!run(state_->db, "INSERT INTO events (name) VALUES (?)", {}, &name)) return false;
    // A game offline for months keeps its newest events, not an ever-growing file.
    const long long newest = sqlite3_last_insert_rowid(state_->db);
    // AUTOINCREMENT ids keep rising and are not reused, so the cut is plain arithmetic: at id
    // 101000 rows up to 1000 go and at most 100000 stay. Up to id 100000 the bound is zero or less
    // and nothing matches.
    if (newest % 1000 == 0) run(state_->db, "DELETE FROM events WHERE id <= ?", {newest - (long long)kMaxStored});
    return true;
}

size_t AnalyticsQueue::stored() const {
    long long count = 0;
    run(state_->db, "SELECT COUNT(*) FROM events", {}, nullptr, [&](sqlite3_stmt* s) { count = sqlite3_column_int64(s, 0); });
    return size_t(count);
}

void AnalyticsQueue::pump(double now) {
    State& s = *state_;
    // finishBatch has no clock of its own and counts its pause from this, so it is stored ahead of
    // the early return.
    s.lastNow = now;
    if (!wd::Cloud::enabled() || s.failed || now < s.retryAt) return;
    while (s.inFlight < kBatchesInFlight && !s.failed) {
        const int before = s.inFlight;
        sendBatch();
        if (s.inFlight == before) break; // nothing left to send
    }
}

// Takes rows in id order: with 120 unsent, successive calls take 50, 50 and 20, and the next finds
// none and leaves `inFlight` as it was.
void AnalyticsQueue::sendBatch() {
    State& s = *state_;
    nlohmann::json events = nlohmann::json::array();
    long long first = 0, last = 0;
    run(s.db, "SELECT id, name FROM events WHERE id > ? ORDER BY id LIMIT ?", {s.sentUpTo, kBatchSize}, nullptr,
        [&](sqlite3_stmt* row) {
            last = sqlite3_column_int64(row, 0);
            // Zero can mean "not set yet" because the ids start at 1.
            if (!first) first = last;
            events.push_back({{"name", reinterpret_cast<const char*>(sqlite3_column_text(row, 1))}});
        });
    if (events.empty()) return;
    s.sentUpTo = last;
    ++s.inFlight;
    wd::HttpRequest request = wd::Cloud::connection().request("POST", "/v1/analytics", nlohmann::json{{"events", events}}.dump());
    request.timeoutSeconds = 15;
    wd::HttpClient::forEngine().send(std::move(request)).then([state = state_, first, last](wd::Task<wd::HttpResponse>& t) {
        const wd::HttpResponse* answer = t.isSucceeded() ? &t.result() : nullptr;
        // A request that got no answer counts as status 0, which finishBatch treats as a failure
        // to retry.
        const int status = answer && answer->answered() ? answer->status : 0;
        const double retryAfter = answer ? std::atof(answer->header("Retry-After").c_str()) : 0;
        finishBatch(*state, first, last, status, retryAfter);
    });
}

// The first failure of a round sets the pause and is counted once; batches still out then finish
// without adding to it, and the accepted ones delete their rows. If one of four gets 503,
// `failures` is raised once and that batch's rows go again.
void AnalyticsQueue::finishBatch(State& s, long long firstId, long long lastId, int status, double retryAfter) {
    --s.inFlight;
    // Accepted, or refused for good (a batch the intake will never take must not block the rest).
    const bool done = (status >= 200 && status < 300) || status == 400 || status == 413;
    if (done) {
        if (status >= 300)
            wd::Log::warning("Analytics: the intake refused a batch (" + std::to_string(status) + "); it is dropped");
        run(s.db, "DELETE FROM events WHERE id BETWEEN ? AND ?", {firstId, lastId});
        if (!s.failed) s.failures = 0;
    } else if (!s.failed) {
        s.failed = true;
        ++s.failures;
        // 2, 4, 8 ... 64 s, or what the intake asked for (its day's quota ends at midnight UTC).
        double pause = std::pow(2.0, std::min(6, s.failures));
        // Retry-After can lengthen the pause but not shorten it: 3600 replaces 8, 1 does not, and
        // 200000 is cut to a day. atof also reads "inf" and "nan", which the finite check turns
        // away.
        if (std::isfinite(retryAfter) && retryAfter > pause) pause = std::min(retryAfter, 86400.0);
        s.retryAt = s.lastNow + pause;
        wd::Log::debug("Analytics: batch not delivered (" + std::to_string(status) + "); next try in " +
                       std::to_string(int(pause)) + " s");
    }
    if (s.failed && s.inFlight == 0) {
        // Whatever is still in the file goes again, from the oldest.
        s.failed = false;
        // Resetting this while a batch was still out would select its rows again and send them
        // twice, hence the wait for zero in flight.
        s.sentUpTo = 0;
    }
}
