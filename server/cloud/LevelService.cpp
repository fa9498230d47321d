/*
 * Answers questions about a single online level and carries out the actions on it: claiming held
 * coins, reporting, and the operator's listing, restoring and removing. A request for one level
 * checks the id's form first, then works in a callback that gets the connection and fills a result
 * declared outside it. Reads go through `withConnection`; changes run in a transaction that locks
 * the level's path before it touches a row, so a check and the write that rests on it stay
 * together. The reports and the `hidden` flag tie both sides: `report` can set the flag, and
 * `restore` clears it and marks the reports reviewed.
 */
#include "server/cloud/LevelService.h"

#include "platform/base/Log.h"
#include "server/cloud/DocumentRules.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/LevelIndex.h"
#include "server/cloud/LevelLists.h"

#include <algorithm>

namespace wd::cloud {

using nlohmann::json;

namespace {

std::string requireLevelId(const std::string& id) {
    if (!isGuid(id)) throw ApiError(400, "A level id is a lower-case GUID");
    return id;
}

// Also the lock key: each transaction below passes this same text to `lockKey`, so a new one that
// changes a level has to use it too.
std::string levelPath(const std::string& id) { return "level_editor/" + id; }

// `data` keeps the text that `fields` was parsed from, because `LevelLists::entry` takes the text.
// The order of the members matters, as `readLevel` fills them by position.
struct LevelRow {
    json fields;
    std::string owner;
    int64_t voteSum = 0, voteCount = 0;
    bool hidden = false;
    std::string data;
};

// The join needs both rows, so a level without its row in `levels` or without its document comes
// back as nothing, which the callers turn into a 404. An owner that is NULL becomes an empty
// string.
std::optional<LevelRow> readLevel(SqlConnection& c, const std::string& id) {
    auto rows = c.query("SELECT " + c.jsonColumn("d.data") +
                            ", l.owner, l.vote_sum, l.vote_count, l.hidden FROM levels l "
                            "JOIN documents d ON d.collection = 'level_editor' AND d.id = l.id WHERE l.id = ?",
                        {id});
    if (rows.empty()) return std::nullopt;
    LevelRow r{json::parse(*rows[0][0]), rows[0][1].value_or(""), toInt(rows[0][2]),
               toInt(rows[0][3]),        toInt(rows[0][4]) != 0,  *rows[0][0]};
    return r;
}

// Only whole seconds are used. Without a valid `Time` the upload counts as second 0, so the
// default hold then ends at second 86400.
int64_t uploadSeconds(const json& fields) {
    auto t = fields.find("Time");
    if (t == fields.end() || !isTimestamp(*t)) return 0;
    return (*t)["$timestamp"]["seconds"].get<int64_t>();
}

} // namespace

// The error text in `report` repeats these words, so a change here has to be made there too.
const std::vector<std::string>& LevelService::reasons() {
    static const std::vector<std::string> list{"offensive", "broken", "spam", "copied", "other"};
    return list;
}

json LevelService::level(const Caller& caller, const std::string& id) {
    requireLevelId(id);
    json answer;
    db_.withConnection([&](SqlConnection& c) {
        auto level = readLevel(c, id);
        if (!level) throw ApiError(404, "Document not found");
        answer = LevelLists::entry(id, level->data, level->voteSum, level->voteCount);
        answer["myVote"] = 0;
        // Each return from here on leaves a complete answer: without a user `myVote` stays 0,
        // another player also gets their own vote, and only the owner gets `claim` and `hidden`.
        if (!caller.userId) return;
        auto vote = c.query("SELECT rating FROM votes WHERE level_id = ? AND user_id = ?", {id, *caller.userId});
        if (!vote.empty()) answer["myVote"] = toInt(vote[0][0]);
        if (level->owner != *caller.userId) return;
        bool claimed = !c.query("SELECT level_id FROM coin_claims WHERE level_id = ?", {id}).empty();
        answer["claim"] =
            json{{"claimableAt", makeTimestamp(uploadSeconds(level->fields) + holdSeconds_, 0)}, {"claimed", claimed}};
        answer["hidden"] = level->hidden;
    });
    return answer;
}

json LevelService::claim(const Caller& caller, const std::string& id) {
    requireLevelId(id);
    const std::string& user = caller.requireUser();
    json answer;
    db_.transaction([&](SqlConnection& c) {
        Database::lockKey(c, levelPath(id));
        auto level = readLevel(c, id);
        if (!level) throw ApiError(404, "Document not found");
        if (level->owner != user) throw ApiError(403, "Not your level");
        int64_t claimableAt = uploadSeconds(level->fields) + holdSeconds_;
        // `nowMicros` counts microseconds and the upload seconds, hence the division. With the
        // default hold, an upload at second 1,000,000 can be claimed from second 1,086,400 on,
        // that second included.
        if (nowMicros() / 1000000 < claimableAt) throw ApiError(409, "The coins can be claimed 24 hours after the upload");
        // The claim's row is the proof of payment: a second claim finds it and pays nothing.
        bool paid = !c.query("INSERT INTO coin_claims (level_id, user_id, claimed_at) VALUES (?, ?, ?) "
                             "ON CONFLICT (level_id) DO NOTHING RETURNING level_id",
                             {id, user, nowMicros()})
                         .empty();
        // On a conflict RETURNING gives no row, so a repeated claim is no error: it answers `paid`
        // false and 0 coins.
        answer = json{{"paid", paid}, {"coins", paid ? kHeldCoins : 0}};
    });
    return answer;
}

json LevelService::report(const Caller& caller, const std::string& id, const std::string& reason) {
    requireLevelId(id);
    const std::string& user = caller.requireUser();
    const auto& known = reasons();
    if (std::find(known.begin(), known.end(), reason) == known.end())
        throw ApiError(400, "reason must be offensive, broken, spam, copied or other");
    json answer;
    db_.transaction([&](SqlConnection& c) {
        Database::lockKey(c, levelPath(id));
        auto level = readLevel(c, id);
        if (!level) throw ApiError(404, "Document not found");
        if (level->owner == user) throw ApiError(403, "You cannot report your own level");
        // A second report by the same player changes only the reason. The row keeps its time and
        // its reviewed mark, so a report the operator has dealt with does not count again.
        c.query("INSERT INTO reports (level_id, user_id, reason, reported_at) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (level_id, user_id) DO UPDATE SET reason = excluded.reason",
                {id, user, reason, nowMicros()});
        // Counted after the insert, so the report just made is included.
        auto open = c.query("SELECT COUNT(*) FROM reports WHERE level_id = ? AND reviewed = 0", {id});
        // A level already hidden stays so whatever the count; the update and the log line run just
        // for the report that reaches the limit.
        bool hidden = level->hidden || toInt(open[0][0]) >= LevelIndex::kReportsToHide;
        if (hidden && !level->hidden) {
            c.query("UPDATE levels SET hidden = 1 WHERE id = ?", {id});
            Log::info("wreckdoll-cloud: level " + id + " hidden after " + std::to_string(toInt(open[0][0])) + " reports");
        }
        answer = json{{"reported", true}, {"hidden", hidden}};
    });
    return answer;
}

json LevelService::reportedLevels(int64_t limit) {
    if (limit < 1 || limit > 1000) throw ApiError(400, "limit out of range");
    json levels = json::array();
    db_.withConnection([&](SqlConnection& c) {
        // The groups are made by level alone, so the level's flag and document pass through MAX,
        // which here picks among equal values. The id at the end of the ordering keeps levels with
        // equal counts in a fixed order.
        auto rows = c.query("SELECT r.level_id, COUNT(*) AS open, MAX(l.hidden) AS hidden, MAX(" + c.jsonColumn("d.data") +
                                ") FROM reports r JOIN levels l ON l.id = r.level_id "
                                "JOIN documents d ON d.collection = 'level_editor' AND d.id = r.level_id "
                                "WHERE r.reviewed = 0 GROUP BY r.level_id ORDER BY MAX(l.hidden) DESC, COUNT(*) DESC, "
                                "r.level_id LIMIT ?",
                            {limit});
        for (auto& row : rows) {
            json fields = json::parse(*row[3]);
            json reasons = json::object();
            // One more query for each listed level splits its open reports by reason: five of them
            // may give {"broken": 2, "spam": 3}.
            for (auto& r : c.query("SELECT reason, COUNT(*) FROM reports WHERE level_id = ? AND reviewed = 0 GROUP BY reason "
                                   "ORDER BY reason",
                                   {*row[0]}))
                reasons[*r[0]] = toInt(r[1]);
            levels.push_back(json{{"id", *row[0]},
                                  {"LevelName", fields.value("LevelName", "")},
                                  {"Owner", fields.value("Owner", "")},
                                  {"hidden", toInt(row[2]) != 0},
                                  {"reports", toInt(row[1])},
                                  {"reasons", reasons}});
        }
    });
    return json{{"levels", levels}};
}

bool LevelService::restore(const std::string& id) {
    requireLevelId(id);
    bool restored = false;
    db_.transaction([&](SqlConnection& c) {
        Database::lockKey(c, levelPath(id));
        // RETURNING gives a row for a level that exists, hidden or not, so true means found rather
        // than changed.
        restored = !c.query("UPDATE levels SET hidden = 0 WHERE id = ? RETURNING id", {id}).empty();
        // Were the old reports left open, they would still count, and the next report would hide
        // the level again at once.
        c.query("UPDATE reports SET reviewed = 1 WHERE level_id = ?", {id});
    });
    // Logged after the transaction, so one that throws leaves no line about a restored level.
    Log::info("wreckdoll-cloud: operator " + std::string(restored ? "restored" : "found no") + " level " + id);
    return restored;
}

bool LevelService::remove(const std::string& id) {
    requireLevelId(id);
    bool deleted = false;
    db_.transaction([&](SqlConnection& c) {
        Database::lockKey(c, levelPath(id));
        // Runs on the connection that took the lock, so the removal belongs to the same
        // transaction.
        deleted = LevelIndex::removeLevel(c, id);
    });
    Log::info("wreckdoll-cloud: operator " + std::string(deleted ? "deleted" : "found no") + " level " + id);
    return deleted;
}

} // namespace wd::cloud
