/*
 * Works out where a player stands on a board and who is next to them, from ranges of the score
 * index. `of` reads the player's entry, counts the entries ahead for the position, then fetches
 * neighbours on each side, tied ones first and other scores for what is left.
 */
#include "server/cloud/BoardStanding.h"

#include <algorithm>

namespace wd::cloud {

namespace {

std::string columns(SqlConnection& c) {
    return "SELECT collection, id, " + c.jsonColumn("data") + ", owner, score_at FROM documents ";
}

StoredDocument fromRow(const SqlRow& row) {
    return StoredDocument{*row[0], *row[1], nlohmann::json::parse(*row[2]), row[3].value_or(""), toInt(row[4])};
}

// `params` follow the placeholders: the board first, then the values of `where`, the limit last.
std::vector<StoredDocument> rows(SqlConnection& c, const std::string& where, const std::string& order,
                                 const std::vector<SqlValue>& params) {
    std::vector<StoredDocument> out;
    for (const auto& row : c.query(columns(c) + "WHERE collection = ? AND " + where + " ORDER BY " + order + " LIMIT ?", params))
        out.push_back(fromRow(row));
    return out;
}

int64_t count(SqlConnection& c, const std::string& where, const std::vector<SqlValue>& params) {
    // The inner LIMIT ends the scan, so the result never exceeds the last parameter, however large
    // the board is.
    auto found =
        c.query("SELECT COUNT(*) FROM (SELECT 1 FROM documents WHERE collection = ? AND " + where + " LIMIT ?) capped", params);
    return found.empty() ? 0 : toInt(found[0][0]);
}

} // namespace

BoardStanding BoardStanding::of(SqlConnection& c, const std::string& board, const std::string& userId, int64_t neighbours) {
    BoardStanding s;
    neighbours = std::clamp<int64_t>(neighbours, 0, kMaxNeighbours);
    s.entry = DocumentStore::get(c, board, userId);
    auto score = s.entry ? DocumentStore::orderValue(s.entry->fields.value("Score", nlohmann::json())) : std::nullopt;
    if (!score) {
        // An entry without a usable score counts as no entry, and the position stays 0.
        s.entry.reset();
        return s;
    }
    const int64_t at = s.entry->scoreAt;
    // Each part is one range of the score index: strictly higher scores, then the same score
    // reached earlier (or at the same moment by a smaller id), and the mirror below.
    const std::string higher = "k_score > ?", tiedBefore = "k_score = ? AND (score_at < ? OR (score_at = ? AND id < ?))";
    const std::string lower = "k_score < ?", tiedAfter = "k_score = ? AND (score_at > ? OR (score_at = ? AND id > ?))";
    const int64_t tiedAhead = count(c, tiedBefore, {board, *score, at, at, userId, kPositionCap});
    const int64_t higherAhead = count(c, higher, {board, *score, kPositionCap});
    s.beyondCap = tiedAhead + higherAhead >= kPositionCap;
    // With 3 tied ahead and 5 higher, the position is 9. Each count has its own cap, so their sum
    // needs the `min` too.
    s.position = std::min(tiedAhead + higherAhead, kPositionCap) + 1;
    if (neighbours == 0) return s;

    // Sorted nearest first, so that the limit keeps the entries right above the player.
    s.above = rows(c, tiedBefore, "score_at DESC, id DESC", {board, *score, at, at, userId, neighbours});
    if (int64_t(s.above.size()) < neighbours) {
        auto more = rows(c, higher, "k_score ASC, score_at DESC, id DESC", {board, *score, neighbours - int64_t(s.above.size())});
        s.above.insert(s.above.end(), more.begin(), more.end());
    }
    // Nearest first becomes board order, best first; `below` is read in board order already.
    std::reverse(s.above.begin(), s.above.end());
    s.below = rows(c, tiedAfter, "score_at ASC, id ASC", {board, *score, at, at, userId, neighbours});
    if (int64_t(s.below.size()) < neighbours) {
        auto more = rows(c, lower + " AND k_score IS NOT NULL", "k_score DESC, score_at ASC, id ASC",
                         {board, *score, neighbours - int64_t(s.below.size())});
        s.below.insert(s.below.end(), more.begin(), more.end());
    }
    return s;
}

} // namespace wd::cloud
