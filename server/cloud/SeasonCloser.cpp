#include "server/cloud/SeasonCloser.h"

#include "platform/base/Log.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/SeasonState.h"

#include <chrono>
#include <map>

namespace wd::cloud {

using nlohmann::json;

namespace {
int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct PlayerRanks {
    json top = json::array();
    json total = json::array();
};

// Adds the positions of every board under `prefix` to `players`.
void rankBoards(SqlConnection& c, const std::string& prefix, bool total, std::map<std::string, PlayerRanks>& players) {
    std::string board;
    int position = 0;
    for (const auto& entry : DocumentStore::scanByScore(c, prefix)) {
        if (entry.collection != board) {
            board = entry.collection;
            position = 0;
        }
        ++position;
        json rank{{"LevelName", board.substr(prefix.size())},
                  {"Top", position},
                  {"Score", entry.fields["Score"].get<double>()}};
        auto& ranks = players[entry.id];
        (total ? ranks.total : ranks.top).push_back(std::move(rank));
    }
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
    });
}

std::optional<int64_t> SeasonCloser::closeDue(int64_t now) {
    std::optional<int64_t> season;
    db_.withConnection([&](SqlConnection& c) { season = SeasonState::current(c); });
    if (!season) return std::nullopt;
    return close(*season, now, true);
}

std::optional<int64_t> SeasonCloser::closeCurrent(int64_t now) {
    ensureSeason(now);
    std::optional<int64_t> season;
    db_.withConnection([&](SqlConnection& c) { season = SeasonState::current(c); });
    return close(*season, now, false);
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
        std::map<std::string, PlayerRanks> ranks;
        rankBoards(c, base + "top_score/", false, ranks);
        rankBoards(c, base + "total_score/", true, ranks);

        std::string collection = "leadearboard/rank/season" + std::to_string(season);
        int64_t stamp = nowMicros();
        int written = 0;
        for (auto& [user, r] : ranks) {
            if (failAfter_ >= 0 && written >= failAfter_) throw StorageError("season closer stopped for a test", false);
            StoredDocument d{collection, user,
                             json{{"UserDataDocumentId", user},
                                  {"Converted", false},
                                  {"TopScoreRanks", std::move(r.top)},
                                  {"TotalScoreRanks", std::move(r.total)}},
                             user, 0};
            DocumentStore::put(c, d, stamp);
            ++written;
        }
        // The ended season's boards take no more writes, so their run ids are no longer needed.
        c.query("DELETE FROM applied_runs WHERE substr(doc_path, 1, ?) = ?", {int64_t(base.size()), base});
        SeasonState::setCurrent(c, season + 1, stamp);
        SeasonState::setEndsAt(c, season + 1, nextMondayUtc(now));
        SeasonState::setState(c, "season_closed:" + std::to_string(season), std::to_string(now));
        players = ranks.size();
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
                closeDue(unixNow());
            } catch (const std::exception& e) {
                Log::error(std::string("Season closer: ") + e.what());
            }
            lock.lock();
            wake_.wait_for(lock, std::chrono::seconds(intervalSeconds), [&] { return stopping_; });
        }
    });
}

void SeasonCloser::stopTimer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (timer_.joinable()) timer_.join();
}

} // namespace wd::cloud
