#include "server/cloud/Schema.h"

#include "server/cloud/LevelIndex.h"

#include <string>

namespace wd::cloud {

namespace {

// Writes one schema text for both databases: {REAL}, {INT}, {BLOB}, {JSON}, {SERIAL} and {TEXTKEY}
// (a text key compared byte by byte, which prefix scans rely on) become each dialect's types.
std::string forDialect(std::string sql, SqlDialect d) {
    bool pg = d == SqlDialect::Postgres;
    auto replace = [&](const std::string& from, const std::string& to) {
        for (size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at + to.size()))
            sql.replace(at, from.size(), to);
    };
    replace("{REAL}", pg ? "DOUBLE PRECISION" : "REAL");
    replace("{INT}", pg ? "BIGINT" : "INTEGER");
    replace("{BLOB}", pg ? "BYTEA" : "BLOB");
    replace("{JSON}", pg ? "JSONB" : "TEXT");
    replace("{SERIAL}", pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT");
    replace("{TEXTKEY}", pg ? "TEXT COLLATE \"C\"" : "TEXT");
    return sql;
}

// Step 1: documents as JSON with their ordering values beside them, device tokens (hashed), rating
// votes, applied score runs, the file store, remote settings, analytics and the server's own state.
const char* kStep1 = R"SQL(
CREATE TABLE documents (
  collection {TEXTKEY} NOT NULL,
  id {TEXTKEY} NOT NULL,
  data {JSON} NOT NULL,
  owner TEXT,
  k_time {REAL},
  k_rate {REAL},
  k_popular {REAL},
  k_score {REAL},
  score_at {INT} NOT NULL DEFAULT 0,
  updated_at {INT} NOT NULL,
  PRIMARY KEY (collection, id)
);
CREATE INDEX documents_by_time ON documents (collection, k_time DESC, score_at, id);
CREATE INDEX documents_by_rate ON documents (collection, k_rate DESC, score_at, id);
CREATE INDEX documents_by_popular ON documents (collection, k_popular DESC, score_at, id);
CREATE INDEX documents_by_score ON documents (collection, k_score DESC, score_at, id);
CREATE TABLE devices (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL UNIQUE,
  created_at {INT} NOT NULL
);
CREATE TABLE votes (
  level_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  rating {INT} NOT NULL,
  PRIMARY KEY (level_id, user_id)
);
CREATE TABLE applied_runs (
  doc_path TEXT NOT NULL,
  run_id TEXT NOT NULL,
  applied_at {INT} NOT NULL,
  PRIMARY KEY (doc_path, run_id)
);
CREATE TABLE files (
  path {TEXTKEY} PRIMARY KEY,
  owner TEXT NOT NULL,
  content_type TEXT NOT NULL,
  metadata TEXT NOT NULL,
  data {BLOB} NOT NULL,
  created_at {INT} NOT NULL
);
CREATE TABLE settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE analytics (
  id {SERIAL},
  received_at {INT} NOT NULL,
  user_id TEXT,
  name TEXT NOT NULL,
  params TEXT NOT NULL
);
CREATE TABLE server_state (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)SQL";

// Step 2: files kept in pieces (a transfer never holds a whole file), the daily analytics quotas
// the ids of deleted levels, which are never given out again, and the season closer's ranking table.
const char* kStep2 = R"SQL(
CREATE TABLE file_chunks (
  path {TEXTKEY} NOT NULL,
  seq {INT} NOT NULL,
  data {BLOB} NOT NULL,
  PRIMARY KEY (path, seq)
);
ALTER TABLE files ADD COLUMN size {INT} NOT NULL DEFAULT 0;
INSERT INTO file_chunks (path, seq, data) SELECT path, 0, data FROM files WHERE length(data) > 0;
UPDATE files SET size = length(data);
UPDATE files SET data = substr(data, 1, 0);
CREATE TABLE analytics_quota (
  key TEXT NOT NULL,
  day {INT} NOT NULL,
  events {INT} NOT NULL,
  PRIMARY KEY (key, day)
);
CREATE TABLE season_ranks (
  season {INT} NOT NULL,
  user_id {TEXTKEY} NOT NULL,
  total {INT} NOT NULL,
  level {TEXTKEY} NOT NULL,
  position {INT} NOT NULL,
  score {REAL} NOT NULL,
  PRIMARY KEY (season, user_id, total, level)
);
CREATE TABLE retired_ids (
  collection TEXT NOT NULL,
  id TEXT NOT NULL,
  PRIMARY KEY (collection, id)
);
)SQL";

// Step 3: an upload's pieces are stored as they arrive, under the upload's own id, and become the
// file only once the whole body is in: `files.upload` names the upload a file serves, `uploads` the
// ones still arriving (so that those a crash cut off can be swept away).
const char* kStep3 = R"SQL(
CREATE TABLE file_pieces (
  upload {TEXTKEY} NOT NULL,
  seq {INT} NOT NULL,
  data {BLOB} NOT NULL,
  PRIMARY KEY (upload, seq)
);
CREATE TABLE uploads (
  id {TEXTKEY} PRIMARY KEY,
  path TEXT NOT NULL,
  started_at {INT} NOT NULL
);
ALTER TABLE files ADD COLUMN upload TEXT NOT NULL DEFAULT '';
UPDATE files SET upload = 'm:' || path;
INSERT INTO file_pieces (upload, seq, data) SELECT 'm:' || path, seq, data FROM file_chunks;
DROP TABLE file_chunks;
)SQL";

// Step 4: the daily tallies serve every per-day quota, not only the analytics; a level folder
// without its document is held by one device's upload reservation for a while. Folders left
// without a document before reservations existed get one that has already run out, so the sweep
// at start clears them.
const char* kStep4 = R"SQL(
ALTER TABLE analytics_quota RENAME TO daily_tallies;
ALTER TABLE daily_tallies RENAME COLUMN events TO amount;
CREATE TABLE upload_reservations (
  level_id {TEXTKEY} PRIMARY KEY,
  user_id TEXT NOT NULL,
  expires_at {INT} NOT NULL
);
CREATE INDEX upload_reservations_by_user ON upload_reservations (user_id);
CREATE INDEX upload_reservations_by_expiry ON upload_reservations (expires_at);
CREATE INDEX files_by_owner ON files (owner);
INSERT INTO upload_reservations (level_id, user_id, expires_at)
  SELECT substr(path, 14, 36), MIN(owner), 0 FROM files
  WHERE path LIKE 'level_editor/%' AND NOT EXISTS (
    SELECT 1 FROM documents WHERE collection = 'level_editor' AND id = substr(files.path, 14, 36))
  GROUP BY substr(path, 14, 36);
)SQL";

// Step 5: the online levels' lists. `levels` holds each level's ordering keys (upload time in
// microseconds, plays, the Bayesian rating as an integer) and whether reports hid it, indexed
// for keyset pages; `level_words` the lower-case words of its name for the search; `plays` the
// plays counted today (one per player and level and day), `reports` one per player and level,
// `coin_claims` the held coins paid back, once per level. Levels stored before get their rows
// here and their words from `LevelIndex::indexNames` right after.
const char* kStep5 = R"SQL(
CREATE TABLE levels (
  id {TEXTKEY} PRIMARY KEY,
  owner TEXT NOT NULL,
  k_time {INT} NOT NULL,
  plays {INT} NOT NULL DEFAULT 0,
  vote_sum {INT} NOT NULL DEFAULT 0,
  vote_count {INT} NOT NULL DEFAULT 0,
  best_key {INT} NOT NULL DEFAULT 0,
  hidden {INT} NOT NULL DEFAULT 0,
  named {INT} NOT NULL DEFAULT 0
);
CREATE INDEX levels_by_time ON levels (hidden, k_time, id);
CREATE INDEX levels_by_best ON levels (hidden, best_key, id);
CREATE INDEX levels_by_plays ON levels (hidden, plays, id);
CREATE INDEX levels_by_owner ON levels (owner, k_time, id);
CREATE TABLE level_words (
  word {TEXTKEY} NOT NULL,
  level_id {TEXTKEY} NOT NULL,
  PRIMARY KEY (word, level_id)
);
CREATE INDEX level_words_by_level ON level_words (level_id);
CREATE TABLE plays (
  level_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  day {INT} NOT NULL,
  PRIMARY KEY (level_id, user_id, day)
);
CREATE INDEX plays_by_day ON plays (day);
CREATE TABLE reports (
  level_id {TEXTKEY} NOT NULL,
  user_id TEXT NOT NULL,
  reason TEXT NOT NULL,
  reported_at {INT} NOT NULL,
  reviewed {INT} NOT NULL DEFAULT 0,
  PRIMARY KEY (level_id, user_id)
);
CREATE TABLE coin_claims (
  level_id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  claimed_at {INT} NOT NULL
);
INSERT INTO levels (id, owner, k_time, plays, vote_sum, vote_count)
  SELECT id, COALESCE(owner, ''), CAST(ROUND(COALESCE(k_time, 0) * 1000000) AS {INT}),
         CAST(COALESCE(k_popular, 0) AS {INT}),
         COALESCE((SELECT SUM(rating) FROM votes WHERE votes.level_id = documents.id), 0),
         (SELECT COUNT(*) FROM votes WHERE votes.level_id = documents.id)
  FROM documents WHERE collection = 'level_editor';
UPDATE levels SET best_key = (60 + vote_sum) * 1000000000 / (20 + vote_count);
)SQL";

// Step 6: the search checks a level's words by level and word.
const char* kStep6 = R"SQL(
DROP INDEX level_words_by_level;
CREATE INDEX level_words_by_level_word ON level_words (level_id, word);
)SQL";

// Step 7: runs sent with their description wait here for a verifier, which leases one at a time
// (the lease runs out if the verifier dies) and accepts it onto the boards or refuses it with why.
const char* kStep7 = R"SQL(
CREATE TABLE runs (
  id {TEXTKEY} PRIMARY KEY,
  user_id TEXT NOT NULL,
  level TEXT NOT NULL,
  season {INT} NOT NULL,
  score {REAL} NOT NULL,
  description TEXT NOT NULL,
  state TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  lease_owner TEXT NOT NULL DEFAULT '',
  lease_until {INT} NOT NULL DEFAULT 0,
  attempts {INT} NOT NULL DEFAULT 0,
  created_at {INT} NOT NULL,
  decided_at {INT} NOT NULL DEFAULT 0
);
CREATE INDEX runs_waiting ON runs (state, created_at);
CREATE INDEX runs_by_board ON runs (level, season, state, score);
)SQL";

const char* kSteps[] = {kStep1, kStep2, kStep3, kStep4, kStep5, kStep6, kStep7};

} // namespace

int Schema::version(SqlConnection& c) {
    auto rows = c.query("SELECT MAX(version) FROM schema_version");
    return rows.empty() || !rows[0][0] ? 0 : int(std::stoll(*rows[0][0]));
}

void Schema::migrate(SqlConnection& c, int upTo) {
    c.script("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int current = version(c);
    for (int step = current + 1; step <= upTo; ++step) {
        c.script(forDialect(kSteps[step - 1], c.dialect()));
        c.query("INSERT INTO schema_version (version) VALUES (?)", {int64_t(step)});
    }
    if (current < 5 && upTo >= 5) LevelIndex::indexNames(c);
}

} // namespace wd::cloud
