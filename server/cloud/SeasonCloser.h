#pragma once
#include "server/cloud/Database.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace wd::cloud {

// Ends leaderboard seasons. A season ends on the Monday 00:00 UTC after it began. Closing season S
// ranks every top-score and total-score board of S (higher score first; on a tie the entry that
// reached its score first; at most 500 ranks of each kind per player, the best), writes "leadearboard"/"rank"/"season"+S/{user}
// for every ranked player with `Converted` = false, and sets "leadearboard"/"config" `season` to S + 1, all in one transaction
// under the exclusive season lock: a crash leaves either nothing or everything, a second closer (another thread or another server
// process) finds the season already closed, and score writes to S wait for the closer and are refused after it.
class SeasonCloser {
public:
    // `clockOffsetSeconds` runs the season clock that far ahead of (or behind) the machine's, so
    // that tests can reach a season's end without waiting for it.
    explicit SeasonCloser(Database& db, int64_t clockOffsetSeconds = 0) : db_(db), clockOffset_(clockOffsetSeconds) {}
    ~SeasonCloser() { stopTimer(); }

    // Creates season 1 when there is none, and gives the current season its end time.
    void ensureSeason(int64_t nowSeconds);
    // Closes the current season if its end has passed (a server that was down catches up here).
    std::optional<int64_t> closeDue(int64_t nowSeconds);
    // Closes `season` at once if it is the current one (the admin command; the next season ends the
    // coming Monday). Nothing when it is not current: already closed, or not begun, so a repeated
    // or retried command never closes a further season.
    std::optional<int64_t> closeSeason(int64_t season, int64_t nowSeconds);
    int64_t currentSeason();
    // Unix seconds of the season clock.
    int64_t now() const;

    // Checks every `intervalSeconds` on a thread of its own until stopped.
    void startTimer(int intervalSeconds);
    void stopTimer();

    // Testing: a close fails (as a crash would) before its rank records pass this many.
    void failAfterRankWrites(std::optional<int> count) { failAfter_ = count.value_or(-1); }

private:
    std::optional<int64_t> close(int64_t season, int64_t nowSeconds, bool onlyIfDue);

    Database& db_;
    const int64_t clockOffset_;
    std::atomic<int> failAfter_{-1};
    std::thread timer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

} // namespace wd::cloud
