/*
 * Each operation runs its statements on a connection lent by the Database for the length of a
 * lambda. The three writes are read-modify-write cycles inside one transaction: they take a lock
 * on the document's key, read the document, change its fields in memory and put it back. The lock
 * has to come before the read, or two writers could start from the same old value and one change
 * would be lost.
 */
#pragma once
// The game's three hot operations issued straight to the database, with the same statements and
// locks the server uses but without HTTP, JSON bodies, tokens or rule checks: the baseline the
// server's cost is measured against.
#include "server/cloud/Database.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/SeasonState.h"

#include <algorithm>
#include <string>

namespace wd::cloud::bench {

inline void directBoardRead(Database& db, const std::string& board) {
    db.withConnection([&](SqlConnection& c) { DocumentStore::query(c, board, "Score", 10); });
}

inline void directTotalScore(Database& db, const std::string& board, const std::string& user, double score,
                             const std::string& runId) {
    db.transaction([&](SqlConnection& c) {
        // Both score operations take the season key first and the document's key second; keeping
        // one order stops them from deadlocking on each other.
        Database::lockKey(c, SeasonState::kLockKey, true);
        SeasonState::current(c);
        std::string path = board + "/" + user;
        Database::lockKey(c, path);
        auto doc = DocumentStore::get(c, board, user);
        StoredDocument d = doc ? *doc : StoredDocument{board, user, {{"UserDataDocumentId", user}}, user, 0};
        // A row comes back only when this run was not recorded for this document yet, so a
        // repeated run adds nothing: 40 plus a run of 15 gives 55, and sending it again leaves 55.
        auto fresh = c.query("INSERT INTO applied_runs (doc_path, run_id, applied_at) VALUES (?, ?, ?) "
                             "ON CONFLICT (doc_path, run_id) DO NOTHING RETURNING run_id",
                             {path, runId, nowMicros()});
        if (!fresh.empty()) d.fields["Score"] = d.fields.value("Score", 0.0) + score;
        d.scoreAt = nowMicros();
        DocumentStore::put(c, d, nowMicros());
    });
}

inline void directTopScore(Database& db, const std::string& board, const std::string& user, double score) {
    db.transaction([&](SqlConnection& c) {
        Database::lockKey(c, SeasonState::kLockKey, true);
        SeasonState::current(c);
        Database::lockKey(c, board + "/" + user);
        auto doc = DocumentStore::get(c, board, user);
        StoredDocument d = doc ? *doc : StoredDocument{board, user, {{"UserDataDocumentId", user}}, user, 0};
        // A missing Score takes any value, even a negative one. An equal score changes neither the
        // field nor its time.
        if (!d.fields.contains("Score") || d.fields["Score"].get<double>() < score) {
            d.fields["Score"] = score;
            d.scoreAt = nowMicros();
        }
        DocumentStore::put(c, d, nowMicros());
    });
}

inline void directVote(Database& db, const std::string& levelId, const std::string& user, int rating) {
    db.transaction([&](SqlConnection& c) {
        Database::lockKey(c, "level_editor/" + levelId);
        auto doc = DocumentStore::get(c, "level_editor", levelId);
        if (!doc) return;
        auto previous = c.query("SELECT rating FROM votes WHERE level_id = ? AND user_id = ?", {levelId, user});
        // Without stored values a level counts as 20 votes averaging 3, so a first vote of 5 gives
        // (5 + 60) / 21, about 3.10.
        float n = float(doc->fields.value("RateTime", int64_t(20)));
        float r = float(doc->fields.value("Rate", 3.0));
        if (previous.empty()) {
            doc->fields["Rate"] = double(std::clamp((float(rating) + r * n) / (n + 1), 0.0f, 5.0f));
            doc->fields["RateTime"] = doc->fields.value("RateTime", int64_t(20)) + 1;
            c.queue("INSERT INTO votes (level_id, user_id, rating) VALUES (?, ?, ?)", {levelId, user, int64_t(rating)});
        } else {
            float old = float(std::stoll(*previous[0][0]));
            // Swaps the old vote for the new one with the count unchanged: turning that 5 into a 1
            // gives (1 - 5 + 65) / 21, about 2.90.
            doc->fields["Rate"] = double(std::clamp((float(rating) - old + r * n) / n, 0.0f, 5.0f));
            c.queue("UPDATE votes SET rating = ? WHERE level_id = ? AND user_id = ?", {int64_t(rating), levelId, user});
        }
        DocumentStore::put(c, *doc, nowMicros());
    });
}

} // namespace wd::cloud::bench
