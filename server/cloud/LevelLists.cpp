/*
 * Answers pages of online levels and looks levels up by id, both as JSON that `entry` builds from
 * a level's stored document and its vote totals. `page` checks the request, turns a search into
 * words and an `after` text into a cursor, then builds one SQL statement whose conditions and
 * parameters grow side by side. The parameters must be pushed in the order their question marks
 * stand in the text: owner, search terms, cursor, limit. The `%KEY%` mark holds the place of the
 * ordering column until the whole text is ready. `lookup` needs no ordering column and answers in
 * the order asked.
 */
#include "server/cloud/LevelLists.h"

#include "server/cloud/DocumentPath.h"
#include "server/cloud/DocumentRules.h"
#include "server/cloud/LevelIndex.h"

#include <algorithm>
#include <map>
#include <set>

namespace wd::cloud {

using nlohmann::json;

namespace {

struct ListKind {
    const char* name;
    const char* key; // the column of `levels` the list is ordered by, highest first
};

// The keys are written into the SQL text itself, so they must be plain column names of `levels`;
// `page` takes them from this table and never from the request. A list added here also has to be
// named in the error message of `page`.
constexpr ListKind kLists[] = {
    {"new", "k_time"}, {"best", "best_key"}, {"popular", "plays"}, {"mine", "k_time"}, {"search", "k_time"},
};

// Greater than every character a word can go on with: the end of a prefix's range.
const std::string kAfterEveryCharacter = "\xF4\x8F\xBF\xBF";

// A search term that starts at least this many names' words is common.
constexpr int64_t kDenseMatches = 2000;

// The last entry of the page before. The id settles ties: of two levels with key 500, the one with
// the greater id comes first.
struct Cursor {
    int64_t key = 0;
    std::string id;
};

// "KEY.ID", as `page` answers it.
Cursor parseCursor(const std::string& text) {
    auto dot = text.find('.');
    Cursor c;
    if (dot == std::string::npos || dot == 0 || dot > 20) throw ApiError(400, "after must be a page's next cursor");
    std::string key = text.substr(0, dot);
    // A minus is allowed but needs a digit behind it: "-5.ID" gives the key -5, while "-.ID" is
    // refused.
    size_t start = key[0] == '-' ? 1 : 0;
    if (start == key.size() || key.find_first_not_of("0123456789", start) != std::string::npos)
        throw ApiError(400, "after must be a page's next cursor");
    c.key = std::stoll(key);
    c.id = text.substr(dot + 1);
    if (!isGuid(c.id)) throw ApiError(400, "after must be a page's next cursor");
    return c;
}

// The search's condition on `l`: every term starts a word of the level's name. A term few names
// have gives the candidates, which are few to sort; when every term is common, the list is read
// newest first and each level checked, which finds a page after a few hundred levels at most.
std::string searchCondition(SqlConnection& c, const std::vector<std::string>& terms, std::vector<SqlValue>& params) {
    std::optional<size_t> rarest;
    // Starting at the limit lets a term qualify only below 2000. The count itself also stops at
    // 2000, so a common term costs a bounded read. Counts of 2000, 35 and 12 make the third term
    // the rarest.
    int64_t fewest = kDenseMatches;
    for (size_t i = 0; i < terms.size(); ++i) {
        auto rows = c.query("SELECT COUNT(*) FROM (SELECT 1 FROM level_words WHERE word >= ? AND word < ? LIMIT ?) m",
                            {terms[i], terms[i] + kAfterEveryCharacter, kDenseMatches});
        int64_t n = toInt(rows[0][0]);
        if (n < fewest) fewest = n, rarest = i;
    }
    std::string where;
    // With no rarest term the empty optional equals no index, so every term becomes an EXISTS
    // check. Each round adds two marks and two parameters, the prefix and the end of its range:
    // "car" covers "car" and "cargo" but not "cat".
    for (size_t i = 0; i < terms.size(); ++i) {
        where += i == rarest ? "AND l.id IN (SELECT level_id FROM level_words WHERE word >= ? AND word < ?) "
                             : "AND EXISTS (SELECT 1 FROM level_words w WHERE w.level_id = l.id AND w.word >= ? AND w.word < ?) ";
        params.push_back(terms[i]);
        params.push_back(terms[i] + kAfterEveryCharacter);
    }
    return where;
}

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// The vote sum is not answered itself, only the rate worked out from it and the count. `data` must
// be JSON text, as the parser throws on anything else.
json LevelLists::entry(const std::string& id, const std::string& data, int64_t voteSum, int64_t voteCount) {
    return json{{"id", id},
                {"path", "level_editor/" + id},
                {"fields", json::parse(data)},
                {"votes", voteCount},
                {"bayesianRate", LevelIndex::bayesianRate(voteSum, voteCount)}};
}

json LevelLists::page(const Caller& caller, const std::string& list, const std::string& query,
                      const std::optional<std::string>& after, int64_t limit) {
    const ListKind* kind = nullptr;
    for (const auto& k : kLists)
        if (list == k.name) kind = &k;
    if (!kind) throw ApiError(400, "list must be new, best, popular, mine or search");
    if (limit < 1 || limit > kMaxPage) throw ApiError(400, "limit out of range");
    std::optional<Cursor> cursor;
    if (after) cursor = parseCursor(*after);
    std::vector<std::string> terms;
    if (list == "search") {
        if (query.empty() || query.size() > kMaxSearchBytes) throw ApiError(400, "q must have 1 to 40 characters");
        if (!isCleanText(query, true)) throw ApiError(400, "q must be plain single-line text");
        // A repeated word would only add a condition that is already met, and each word kept costs
        // a count and a condition, so repeats are dropped and the rest is cut at five.
        for (auto& w : LevelIndex::words(query))
            if (terms.size() < kMaxSearchWords && std::find(terms.begin(), terms.end(), w) == terms.end()) terms.push_back(w);
        // Without a word the search condition would be empty and the list would show every visible
        // level, so the answer is an empty page instead.
        if (terms.empty()) return json{{"documents", json::array()}, {"next", nullptr}};
    }

    json docs = json::array();
    std::optional<std::string> next;
    db_.withConnection([&](SqlConnection& c) {
        std::string where;
        std::vector<SqlValue> params;
        if (list == "mine") {
            where = "WHERE l.owner = ? ";
            params.push_back(caller.requireUser());
        } else {
            where = "WHERE l.hidden = 0 ";
        }
        where += searchCondition(c, terms, params);
        // The row comparison follows the ORDER BY: a smaller key, or the same key and a smaller
        // id. After the entry with key 500 and id b, the one with 500 and a comes next, and 500
        // with c is not repeated.
        if (cursor) {
            where += "AND (l.%KEY%, l.id) < (?, ?) ";
            params.push_back(cursor->key);
            params.push_back(cursor->id);
        }
        // One row more than asked tells whether another page exists: with a limit of 7, eight rows
        // give seven documents and a cursor, while seven or fewer give a null `next`.
        params.push_back(limit + 1);
        // The page is chosen on the narrow rows of `levels` first; only its own documents are read.
        std::string page = "SELECT l.id, l.vote_sum, l.vote_count, l.%KEY% AS k, l.hidden FROM levels l " + where +
                           "ORDER BY l.%KEY% DESC, l.id DESC LIMIT ?";
        // The ordering is repeated outside because a join need not keep the order of its subquery.
        std::string sql = "SELECT p.id, " + c.jsonColumn("d.data") + ", p.vote_sum, p.vote_count, p.k, p.hidden FROM (" + page +
                          ") p JOIN documents d ON d.collection = 'level_editor' AND d.id = p.id ORDER BY p.k DESC, p.id DESC";
        auto rows = c.query(replaced(sql, "%KEY%", kind->key), params);
        for (size_t i = 0; i < rows.size() && int64_t(i) < limit; ++i) {
            const auto& row = rows[i];
            docs.push_back(entry(*row[0], *row[1], toInt(row[2]), toInt(row[3])));
            // The owner sees which of their levels reports hid.
            if (list == "mine") docs.back()["hidden"] = toInt(row[5]) != 0;
            // The cursor names the last entry shown, not the extra row, which is then the first
            // candidate for the next page.
            if (int64_t(rows.size()) > limit && int64_t(i) == limit - 1) next = *row[4] + "." + *row[0];
        }
    });
    return json{{"documents", docs}, {"next", next ? json(*next) : json()}};
}

json LevelLists::lookup(const json& ids) {
    if (!ids.is_array() || ids.empty() || int64_t(ids.size()) > kMaxLookup)
        throw ApiError(400, "ids must list 1 to 50 level ids");
    // The ids travel as parameters, one mark each: three ids give "?, ?, ?". An empty list,
    // refused above, would leave "IN ()", which PostgreSQL does not accept.
    std::string marks;
    std::vector<SqlValue> params;
    for (const auto& id : ids) {
        if (!id.is_string() || !isGuid(id.get<std::string>())) throw ApiError(400, "ids must be level ids");
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(id.get<std::string>());
    }
    // Rows come back in no fixed order and once per level, so they are gathered by id first. The
    // loop over `ids` then restores the order asked for and answers a repeated id each time.
    std::map<std::string, json> found;
    db_.withConnection([&](SqlConnection& c) {
        auto rows = c.query("SELECT l.id, " + c.jsonColumn("d.data") +
                                ", l.vote_sum, l.vote_count FROM levels l "
                                "JOIN documents d ON d.collection = 'level_editor' AND d.id = l.id WHERE l.id IN (" +
                                marks + ")",
                            params);
        for (auto& row : rows) found[*row[0]] = entry(*row[0], *row[1], toInt(row[2]), toInt(row[3]));
    });
    json docs = json::array();
    for (const auto& id : ids) {
        auto it = found.find(id.get<std::string>());
        docs.push_back(it != found.end() ? it->second : json{{"id", id}, {"exists", false}});
    }
    return json{{"documents", docs}};
}

} // namespace wd::cloud
