#include "server/cloud/SeasonCloser.h"

#include "platform/base/Log.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/SeasonState.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace wd::cloud {

using nlohmann::json;

namespace {
// A player's ranks of one kind kept in their rank record: the best positions, listed by level.
constexpr int64_t kMaxRanksPerKind = 500;
// Players ranked per page while rank records are written.
constexpr int64_t kPlayersPerPage = 500;

// Ranks every board under `prefix` in the database itself, into season_ranks.
void rankBoards(SqlConnection& c, int64_t season, const std::string& prefix, bool total) {
    std::string upper = prefix;
    upper.back() = char(upper.back() + 1); // '/' + 1 == '0' closes the range
    // Collections partition the ranking, so each board counts from 1. SQL substr is 1-based: for
    // "leadearboard/data/season3/top_score/" (36 characters) it starts at 37 and leaves just the
    // level name.
    c.query("INSERT INTO season_ranks (season, user_id, total, level, position, score) "
            "SELECT ?, id, ?, substr(collection, ?), "
            "ROW_NUMBER() OVER (PARTITION BY collection ORDER BY k_score DESC, score_at ASC, id ASC), k_score "
            "FROM documents WHERE collection >= ? AND collection < ? AND k_score IS NOT NULL",
            {season, int64_t(total ? 1 : 0), int64_t(prefix.size() + 1), prefix, upper});
}

// The rank records of the players after `after` up to and including `last` (one page, by id), built
// and written by the database itself in one statement: each player's best ranks of both kinds,
// listed by level, whole scores as integers.
void writeRankPage(SqlConnection& c, int64_t season, const std::string& collection, const std::string& after,
                   const std::string& last, int64_t stamp) {
    const bool pg = c.dialect() == SqlDialect::Postgres;
    const std::string object = pg ? "jsonb_build_object" : "json_object";
    const std::string score = pg ? "CASE WHEN score = trunc(score) THEN to_jsonb(score::bigint) ELSE to_jsonb(score) END"
                                 : "CASE WHEN score = CAST(score AS INTEGER) THEN CAST(score AS INTEGER) ELSE score END";
    auto ranks = [&](int total) {
        const std::string entry = object + "('LevelName', level, 'Top', position, 'Score', " + score + ")";
        const std::string best = "(SELECT level, position, score FROM season_ranks r WHERE r.season = p.season AND "
                                 "r.user_id = p.user_id AND r.total = " +
                                 std::to_string(total) + " ORDER BY position, level LIMIT " + std::to_string(kMaxRanksPerKind) +
                                 ") b";
        return pg ? "COALESCE((SELECT jsonb_agg(" + entry + " ORDER BY level) FROM " + best + "), '[]'::jsonb)"
                  : "json((SELECT json_group_array(json(e)) FROM (SELECT " + entry + " AS e FROM " + best + " ORDER BY level)))";
    };
    const std::string record = object + "('UserDataDocumentId', p.user_id, 'Converted', " + (pg ? "false" : "json('false')") +
                               ", 'TopScoreRanks', " + ranks(0) + ", 'TotalScoreRanks', " + ranks(1) + ")";
    c.query("INSERT INTO documents (collection, id, data, owner, score_at, updated_at) SELECT ?, p.user_id, " + record +
                ", p.user_id, 0, ? FROM (SELECT DISTINCT season, user_id FROM season_ranks WHERE season = ? AND user_id > ? "
                "AND user_id <= ?) p WHERE true ON CONFLICT (collection, id) DO UPDATE SET data = excluded.data, "
                "owner = excluded.owner, updated_at = excluded.updated_at",
            {collection, stamp, season, after, last});
}
} // namespace

void SeasonCloser::ensureSeason(int64_t now) {
    db_.transaction([&](SqlConnection& c) {
        Database::lockKey(c, SeasonState::kLockKey);
        auto season = SeasonState::current(c);
        if (!season) {
            season = 1;
            SeasonState::setCurrent(c, 1, nowMicros());
        }
        if (!SeasonState::endsAt(c, *season)) SeasonState::setEndsAt(c, *season, nextMondayUtc(now));
        else SeasonState::publishEnd(c, *season);
    });
}

// Reads the season without the lock, which is enough because close compares it again once it holds
// the lock.
std::optional<int64_t> SeasonCloser::closeDue(int64_t now) {
    std::optional<int64_t> season;
    db_.withConnection([&](SqlConnection& c) { season = SeasonState::current(c); });
    if (!season) return std::nullopt;
    return close(*season, now, true);
}

// Runs ensureSeason first, so that on a new database season 1 exists and can be closed.
std::optional<int64_t> SeasonCloser::closeSeason(int64_t season, int64_t now) {
    ensureSeason(now);
    return close(season, now, false);
}

int64_t SeasonCloser::now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
           clockOffset_;
}

int64_t SeasonCloser::currentSeason() {
    std::optional<int64_t> season;
    db_.withConnection([&](SqlConnection& c) { season = SeasonState::current(c); });
    return season.value_or(1);
}

std::optional<int64_t> SeasonCloser::close(int64_t season, int64_t now, bool onlyIfDue) {
    bool closed = false;
    size_t players = 0;
    db_.transaction([&](SqlConnection& c) {
        closed = false;
        Database::lockKey(c, SeasonState::kLockKey);
        if (SeasonState::current(c) != season) return; // closed meanwhile by someone else
        if (onlyIfDue) {
            auto ends = SeasonState::endsAt(c, season);
            if (!ends || now < *ends) return;
        }
        std::string base = "leadearboard/data/season" + std::to_string(season) + "/";
        // Ranked in the database and written a page of players at a time by the database itself, so
        // neither the number of players nor the boards one player is on can make the close run out
        // of memory, and a page costs one round trip.
        c.query("DELETE FROM season_ranks WHERE season = ?", {season});
        rankBoards(c, season, base + "top_score/", false);
        rankBoards(c, season, base + "total_score/", true);

        std::string collection = "leadearboard/rank/season" + std::to_string(season);
        int64_t stamp = nowMicros();
        // Every page's last player in one pass over the ranks: asking for "the next page after X"
        // would scan all the ranks after X again for each page, which made the close grow with the
        // square of the players.
        auto pageEnds =
            c.query("SELECT user_id, n FROM (SELECT user_id, ROW_NUMBER() OVER (ORDER BY user_id) AS n, "
                    "COUNT(*) OVER () AS players FROM (SELECT DISTINCT user_id FROM season_ranks WHERE season = ?) d) e "
                    "WHERE n % ? = 0 OR n = players ORDER BY user_id",
                    {season, kPlayersPerPage});
        int64_t written = 0;
        std::string after;
        for (auto& end : pageEnds) {
            const int64_t upTo = std::stoll(*end[1]);
            if (failAfter_ >= 0 && upTo > failAfter_) throw StorageError("season closer stopped for a test", false);
            writeRankPage(c, season, collection, after, *end[0], stamp);
            written = upTo;
            after = *end[0];
        }
        c.query("DELETE FROM season_ranks WHERE season = ?", {season});
        // The ended season's boards take no more writes, so their run ids are no longer needed.
        c.query("DELETE FROM applied_runs WHERE substr(doc_path, 1, ?) = ?", {int64_t(base.size()), base});
        SeasonState::setCurrent(c, season + 1, stamp);
        SeasonState::setEndsAt(c, season + 1, nextMondayUtc(now));
        SeasonState::setState(c, "season_closed:" + std::to_string(season), std::to_string(now));
        players = size_t(written);
        closed = true;
    });
    if (!closed) return std::nullopt;
    Log::info("Closed season " + std::to_string(season) + ": " + std::to_string(players) + " players ranked");
    return season;
}

void SeasonCloser::startTimer(int intervalSeconds) {
    stopTimer();
    stopping_ = false;
    timer_ = std::thread([this, intervalSeconds] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            lock.unlock();
            try {
                closeDue(now());
            } catch (const std::exception& e) {
                Log::error(std::string("Season closer: ") + e.what());
            }
            lock.lock();
            wake_.wait_for(lock, std::chrono::seconds(intervalSeconds), [&] { return stopping_; });
        }
    });
}

// Waits for a close in progress to finish, since join returns only when the loop ends. With no
// thread running it just sets the flag, so repeated calls and the destructor's call do no harm.
void SeasonCloser::stopTimer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (timer_.joinable()) timer_.join();
}

} // namespace wd::cloud
