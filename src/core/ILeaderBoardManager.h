#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One row of a level's board.
struct LeaderBoardEntry {
    std::string playerName;
    std::string country;
    int64_t score = 0;
};

// The per-level leaderboards of the current season.
class ILeaderBoardManager {
public:
    virtual ~ILeaderBoardManager() = default;
    // True while the season is closing: no scores are submitted then.
    virtual bool CheckSeasonLock() = 0;
    virtual void UpdateTopScore(const std::string& levelName, double score) = 0;
    virtual void UpdateTotalScore(const std::string& levelName, double score) = 0;
    // The first `count` entries of the level's top-score board; `done(ok, entries)` runs on the
    // main thread once the read has finished (ok false: the read failed). Boards that do not
    // exist answer ok with no entries.
    virtual void GetListTopScore(const std::string& levelName, int count,
                                 std::function<void(bool ok, std::vector<LeaderBoardEntry> entries)> done) {
        done(false, {});
    }
};
