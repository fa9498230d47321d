/*
 * Takes in runs, hands them to verifiers and records the verdicts, with the `runs` table as the
 * only shared state. A row starts as pending in `submit`, gets a lease owner in `claim`, and
 * leaves pending through `decide`, which both `accept` and `refuse` end in. `accept` writes the
 * boards through the document service before that last step, outside its transaction. `status`
 * reads the same rows and works out a place on the board at the time of asking.
 */
#include "server/cloud/RunQueue.h"

#include "server/cloud/ApiError.h"
#include "server/cloud/DocumentPath.h"
#include "server/cloud/DocumentRules.h"
#include "server/cloud/DocumentService.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/SeasonState.h"

#include <cmath>
#include <random>

namespace wd::cloud {

using nlohmann::json;

namespace {

// An "r" and 24 lower-case hex digits; `validRunId` checks this same shape, so the two must change
// together. Each thread has its own generator, which needs no lock.
std::string newRunId() {
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string id = "r";
    for (int i = 0; i < 24; ++i) id += hex[gen() % 16];
    return id;
}

bool validRunId(const std::string& id) {
    if (id.size() != 25 || id[0] != 'r') return false;
    for (size_t i = 1; i < id.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(id[i])) || std::isupper(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

// For season 3 and "top_score" this gives leadearboard/data/season3/top_score/{level}/{user}. The
// season closer ranks collections under the same prefix, so the spelling must stay the same in
// both places.
std::string boardPath(const QueuedRun& run, const char* board) {
    return "leadearboard/data/season" + std::to_string(run.season) + "/" + board + "/" + run.level + "/" + run.userId;
}

} // namespace

json RunQueue::submit(const Caller& caller, const json& body) {
    const std::string& user = caller.requireUser();
    if (!body.is_object()) throw ApiError(400, "A run is an object {\"level\", \"score\", \"description\"}");
    // Unknown fields are refused rather than ignored, so a misspelt one shows up as a 400.
    for (auto it = body.begin(); it != body.end(); ++it)
        if (it.key() != "level" && it.key() != "score" && it.key() != "description")
            throw ApiError(400, "Unknown field " + it.key());
    if (!body.contains("level") || !body["level"].is_string()) throw ApiError(400, "A run names its level");
    const std::string level = body["level"].get<std::string>();
    if (!body.contains("score") || !body["score"].is_number()) throw ApiError(400, "A run carries its score");
    const double score = body["score"].get<double>();
    // Up to 1e15 a double holds whole numbers exactly, so 12.5 is refused and 12 is stored without
    // rounding.
    if (!std::isfinite(score) || score < 0 || score > 1e15 || score != std::floor(score))
        throw ApiError(400, "A score is a whole number from 0");
    if (!body.contains("description") || !body["description"].is_object())
        throw ApiError(400, "A run carries its description as an object");
    // The limit applies to the text as written out again here, which is what the row stores, not
    // to the spacing the device sent.
    const std::string description = body["description"].dump();
    if (description.size() > kMaxDescriptionBytes) throw ApiError(413, "Run description too large");

    const std::string id = newRunId();
    db_.transaction([&](SqlConnection& c) {
        // A level is either in the fixed set given at construction or a GUID with a document in
        // `level_editor`.
        if (!levels_.count(level) && !(isGuid(level) && DocumentStore::get(c, "level_editor", level)))
            throw ApiError(404, "No such level: " + level);
        // The season is fixed on arrival: a run sent in season 3 and verified later still goes to
        // season 3's boards. Without a stored season it is 1.
        const int64_t season = SeasonState::current(c).value_or(1);
        c.query("INSERT INTO runs (id, user_id, level, season, score, description, state, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?, 'pending', ?)",
                {id, user, level, season, score, description, nowMicros()});
    });
    return json{{"id", id}, {"state", "pending"}};
}

json RunQueue::status(const Caller& caller, const std::string& id) {
    // A malformed id gets the same answer as an unknown one, before the database is asked.
    if (!validRunId(id)) throw ApiError(404, "No such run");
    json answer;
    db_.transaction(
        [&](SqlConnection& c) {
            auto rows = c.query("SELECT user_id, level, season, score, state, reason, description FROM runs WHERE id = ?", {id});
            if (rows.empty()) throw ApiError(404, "No such run");
            const SqlRow& r = rows[0];
            const std::string state = *r[4];
            const bool own = caller.userId && *caller.userId == *r[0];
            // Someone else's undecided or refused run looks just like a missing one, so the answer
            // does not reveal that it exists.
            if (state != "accepted" && !own) throw ApiError(404, "No such run");
            answer = {{"id", id},      {"user", *r[0]}, {"level", *r[1]}, {"season", toInt(r[2])}, {"score", std::stod(*r[3])},
                      {"state", state}};
            if (state == "refused") answer["reason"] = *r[5];
            if (state == "accepted") {
                answer["description"] = json::parse(*r[6]);
                // Its place among the accepted runs of its board: the best run of each player.
                auto above = c.query("SELECT COUNT(DISTINCT user_id) FROM runs WHERE level = ? AND season = ? AND "
                                     "state = 'accepted' AND score > ? AND user_id <> ?",
                                     {*r[1], toInt(r[2]), std::stod(*r[3]), *r[0]});
                // Other players with a higher accepted score count once each, however many runs
                // they have. Two such players make this place 3; equal scores share a place, and
                // the player's own better runs do not push this one down.
                answer["position"] = toInt(above[0][0]) + 1;
            }
        },
        false);
    return answer;
}

std::optional<QueuedRun> RunQueue::claim(const std::string& worker, int64_t leaseSeconds) {
    std::optional<QueuedRun> run;
    db_.transaction([&](SqlConnection& c) {
        // Lease times are in microseconds. A new run has `lease_until` 0 and so is free at once; a
        // leased one is free again when its time has passed.
        const int64_t now = nowMicros();
        // PostgreSQL: verifiers skip the rows others hold locked instead of queueing behind them.
        // SQLite: the write lock taken at the start of the transaction serialises claims.
        const std::string pick = c.dialect() == SqlDialect::Postgres
                                     ? "SELECT id FROM runs WHERE state = 'pending' AND lease_until < ? "
                                       "ORDER BY created_at, id LIMIT 1 FOR UPDATE SKIP LOCKED"
                                     : "SELECT id FROM runs WHERE state = 'pending' AND lease_until < ? "
                                       "ORDER BY created_at, id LIMIT 1";
        auto picked = c.query(pick, {now});
        if (picked.empty()) return;
        const std::string id = *picked[0][0];
        // A lease of 60 seconds ends at now + 60000000. Overwriting `lease_owner` is what takes
        // the run from an earlier worker.
        c.query("UPDATE runs SET lease_owner = ?, lease_until = ?, attempts = attempts + 1 WHERE id = ?",
                {worker, now + leaseSeconds * 1000000, id});
        // Read after the update, so `attempts` includes this claim: 1 the first time a run is
        // handed out.
        auto rows = c.query("SELECT user_id, level, season, score, description, attempts FROM runs WHERE id = ?", {id});
        QueuedRun r;
        r.id = id;
        r.userId = *rows[0][0];
        r.level = *rows[0][1];
        r.season = toInt(rows[0][2]);
        r.score = std::stod(*rows[0][3]);
        // With exceptions off, text that does not parse gives a discarded value, so the claim
        // still goes through and the worker must check for it.
        r.description = json::parse(*rows[0][4], nullptr, false);
        r.attempts = toInt(rows[0][5]);
        run = std::move(r);
    });
    return run;
}

bool RunQueue::accept(const QueuedRun& run, const std::string& worker) {
    // The boards first: the maximum and the run's once-only increment may be applied again by a
    // verifier that takes the run over, and change nothing the second time. A verifier that dies
    // after them leaves a run that is still pending, never a half-written one.
    Caller player;
    // The boards are written in the name of the run's player, marked as coming from a verified
    // run, not in the worker's name.
    player.tokenGiven = true;
    player.userId = run.userId;
    player.verifiedRun = true;
    const json score = run.score;
    try {
        documents_.update(player, *DocumentPath::parse(boardPath(run, "top_score")), json::object(),
                          json::array({{{"op", "maximum"}, {"field", "Score"}, {"value", score}}}), true);
        // A maximum can be repeated by itself, but a sum cannot: the run id lets a total of 100
        // plus a run of 50 stay 150 when applied again.
        documents_.update(player, *DocumentPath::parse(boardPath(run, "total_score")), json::object(),
                          json::array({{{"op", "increment"}, {"field", "Score"}, {"value", score}, {"runId", run.id}}}), true);
    } catch (const ApiError& e) {
        // An `ApiError` from a board settles the run as refused. An exception of another kind
        // passes through before `decide`, so the run stays pending and can be claimed again once
        // its lease ends.
        return refuse(run, worker, std::string("the board did not take the score: ") + e.what());
    }
    return decide(run, worker, "accepted", "");
}

bool RunQueue::refuse(const QueuedRun& run, const std::string& worker, const std::string& reason) {
    // The stored reason is cut to 500 bytes.
    return decide(run, worker, "refused", reason.substr(0, 500));
}

// The condition in the update makes a verdict final and keeps it with the latest claimer. If
// worker B claimed the run after A's lease ended, A matches no row and gets false. The lease time
// itself is not compared, so A may still decide late while nobody else has claimed the run.
bool RunQueue::decide(const QueuedRun& run, const std::string& worker, const std::string& state, const std::string& reason) {
    bool decided = false;
    db_.transaction([&](SqlConnection& c) {
        auto rows = c.query("UPDATE runs SET state = ?, reason = ?, decided_at = ?, lease_until = 0 "
                            "WHERE id = ? AND state = 'pending' AND lease_owner = ? RETURNING id",
                            {state, reason, nowMicros(), run.id, worker});
        // `RETURNING` gives one row when the update matched and none otherwise.
        decided = !rows.empty();
    });
    return decided;
}

} // namespace wd::cloud
