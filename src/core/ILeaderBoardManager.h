#pragma once
#include <string>

// The per-level leaderboards of the current season.
class ILeaderBoardManager {
public:
    virtual ~ILeaderBoardManager() = default;
    // True while the season is closing: no scores are submitted then.
    virtual bool CheckSeasonLock() = 0;
    virtual void UpdateTopScore(const std::string& levelName, double score) = 0;
    virtual void UpdateTotalScore(const std::string& levelName, double score) = 0;
};
