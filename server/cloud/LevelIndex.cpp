/*
 * Keeps the search words, rating key and play count of each level in step with its document. New
 * levels get their row and words in one go, votes and plays then adjust that row in place, and
 * removal clears the level from all the tables used here. Levels whose row is marked as not yet
 * named are caught up by indexNames, which splits names with the same function as new uploads, so
 * both are indexed alike.
 */
#include "server/cloud/LevelIndex.h"

#include "server/cloud/DocumentStore.h"
#include "server/cloud/FileService.h"
#include "server/cloud/LevelFolder.h"

#include <set>

namespace wd::cloud {

namespace {
constexpr size_t kMaxWordBytes = 40;

// Bytes from 0x80 up count as letters, which keeps multi-byte UTF-8 characters whole inside a
// word.
bool wordByte(unsigned char c) { return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Cuts `word` to at most kMaxWordBytes without splitting a UTF-8 sequence.
std::string capped(std::string word) {
    if (word.size() <= kMaxWordBytes) return word;
    // word[end] is the first byte cut off; while it is a continuation byte, the cut moves back.
    // With 39 ASCII letters and a two-byte letter, byte 40 is a continuation, so the word ends at
    // 39 bytes.
    size_t end = kMaxWordBytes;
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
    return word.substr(0, end);
}
} // namespace

// "Ice-Cave 2" gives ice, cave and 2. Repeated words are kept, so callers that store them remove
// duplicates first.
std::vector<std::string> LevelIndex::words(const std::string& name) {
    std::vector<std::string> out;
    std::string current;
    auto finish = [&] {
        if (!current.empty()) out.push_back(capped(current));
        current.clear();
    };
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (!wordByte(c)) {
            finish();
            continue;
        }
        current.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : ch);
    }
    // The last word has no separator after it and would be lost without this.
    finish();
    return out;
}

void LevelIndex::added(SqlConnection& c, const std::string& id, const std::string& owner, const std::string& name,
                       int64_t timeMicros) {
    // The starting key equals what voted computes for no votes: 60 * kBestScale / 20. Setting
    // named to 1 keeps indexNames from taking up this level again.
    c.queue("INSERT INTO levels (id, owner, k_time, best_key, named) VALUES (?, ?, ?, ?, 1)",
            {id, owner, timeMicros, kPriorStars * kBestScale});
    // "Cave cave" must give one row, as word and level form a unique pair.
    std::set<std::string> distinct;
    for (auto& w : words(name))
        if (distinct.insert(w).second) c.queue("INSERT INTO level_words (word, level_id) VALUES (?, ?)", {w, id});
}

void LevelIndex::voted(SqlConnection& c, const std::string& id, int64_t starsDelta, int64_t votesDelta) {
    // The right-hand sides read the values before the update, hence the deltas twice.
    c.queue("UPDATE levels SET vote_sum = vote_sum + ?, vote_count = vote_count + ?, "
            "best_key = (? + vote_sum + ?) * ? / (? + vote_count + ?) WHERE id = ?",
            {starsDelta, votesDelta, kPriorVotes * kPriorStars, starsDelta, kBestScale, kPriorVotes, votesDelta, id});
}

bool LevelIndex::played(SqlConnection& c, const std::string& id, const std::string& user, int64_t day) {
    // RETURNING yields a row only when the insert took place, so an empty result means this day's
    // play was counted before.
    auto inserted = c.query("INSERT INTO plays (level_id, user_id, day) VALUES (?, ?, ?) "
                            "ON CONFLICT (level_id, user_id, day) DO NOTHING RETURNING level_id",
                            {id, user, day});
    if (inserted.empty()) return false;
    c.queue("UPDATE levels SET plays = plays + 1 WHERE id = ?", {id});
    return true;
}

// The cleanup runs even when no document was found, so the id is retired in that case too.
bool LevelIndex::removeLevel(SqlConnection& c, const std::string& id) {
    bool deleted = DocumentStore::remove(c, "level_editor", id);
    // Its id is never given to another level: players' favourites and recents still name it.
    c.query("INSERT INTO retired_ids (collection, id) VALUES (?, ?) ON CONFLICT (collection, id) DO NOTHING",
            {std::string("level_editor"), id});
    // A deleted level's files go with it, so its path no longer serves them.
    FileService::removeFolder(c, LevelFolder::folder(id));
    for (const char* sql : {"DELETE FROM votes WHERE level_id = ?", "DELETE FROM plays WHERE level_id = ?",
                            "DELETE FROM reports WHERE level_id = ?", "DELETE FROM level_words WHERE level_id = ?",
                            "DELETE FROM levels WHERE id = ?"})
        c.query(sql, {id});
    return deleted;
}

void LevelIndex::indexNames(SqlConnection& c) {
    auto rows = c.query("SELECT l.id, " + c.jsonColumn("d.data") +
                        " FROM levels l JOIN documents d ON d.collection = 'level_editor' AND d.id = l.id WHERE l.named = 0");
    for (auto& row : rows) {
        // Parsing without exceptions turns broken JSON into a value that is no object, so the name
        // is empty.
        auto fields = nlohmann::json::parse(*row[1], nullptr, false);
        std::string name = fields.is_object() && fields.contains("LevelName") && fields["LevelName"].is_string()
                               ? fields["LevelName"].get<std::string>()
                               : std::string();
        std::set<std::string> distinct;
        for (auto& w : words(name))
            if (distinct.insert(w).second)
                c.query("INSERT INTO level_words (word, level_id) VALUES (?, ?) ON CONFLICT (word, level_id) DO NOTHING",
                        {w, *row[0]});
        // Marked even when the name gave no words, or the level would be read again on each run.
        c.query("UPDATE levels SET named = 1 WHERE id = ?", {*row[0]});
    }
}

// The total in levels.plays is a separate counter and keeps its value; plays of `day` itself stay.
void LevelIndex::forgetPlaysBefore(SqlConnection& c, int64_t day) { c.query("DELETE FROM plays WHERE day < ?", {day}); }

} // namespace wd::cloud
