#pragma once
#include "common/Singleton.h"
#include "core/ILeaderBoardManager.h"
#include "leaderboard/LBRankData.h"
#include "leaderboard/LBScoreData.h"
#include "leaderboard/LeaderBoardScoreType.h"
#include "leaderboard/ScoreQueue.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The leaderboards of the built-in levels in weekly seasons, for the whole process: finished runs
// go to the level's two boards of the season they were played in (queued in the store until the
// cloud answers, each run once), boards and the player's place are read, and at start the ended
// season's ranks are taken over and their prizes collected, each once, as the server confirms.
// It is the ILeaderBoardManager provider.
class LeaderBoardManager : public GameSingleton<LeaderBoardManager>, public ILeaderBoardManager {
public:
    static constexpr const char* LEADERBOARD_COLLECTION = "leadearboard";
    static constexpr const char* CONFIG_DOCUMENT = "config";
    static constexpr const char* LEADERBOARD_DATA_DOCUMENT = "data";
    static constexpr const char* RANK_DOCUMENT = "rank";
    static constexpr const char* SeasonKey = "LeaderboardCurrentSeason";
    static constexpr const char* SeasonEndsKey = "LeaderboardSeasonEndsAt";
    static constexpr const char* DroppedNotesKey = "LeaderboardDroppedNotes";
    static constexpr const char* UserIdKey = "UserDocumentIdFireStore";
    static constexpr const char* NetworkFailMessage = "Check your network connection";

    // `levels`: the built-in levels' names, in catalogue order.
    static LeaderBoardManager* ensure(std::vector<std::string> levels);

    const std::vector<std::string>& builtInLevels() const { return levels_; }
    static std::string UserId();
    static int CurrentSeason();
    bool isGetCurrentSeason = false;
    bool isGetRankData = false;

    // ILeaderBoardManager
    bool CheckSeasonLock() override;
    ScoreSubmission SubmitScore(const std::string& levelName, int64_t score) override;
    void WatchSubmission(const std::string& runId, std::function<void(const ScoreSubmission&)> changed) override;
    void GetListTopScore(const std::string& levelName, int count,
                         std::function<void(bool ok, std::vector<LeaderBoardEntry> entries)> done) override;

    // A run's submission as it stands (none: not from this process and no longer queued).
    std::optional<ScoreSubmission> Submission(const std::string& runId) const;
    // Sends what is queued now instead of at the next try.
    void FlushQueue();

    // The first `amount` entries of a board of the current season, highest first.
    static wd::Task<std::vector<LBScoreData>> GetList(std::string levelName, LeaderBoardScoreType type, int amount);
    // The player's place on a board: their entry, position text and up to `neighbours` entries
    // above and below, with their positions.
    struct Standing {
        std::optional<LBScoreData> mine;
        std::string position;
        std::vector<LBScoreData> above, below;
    };
    static wd::Task<Standing> GetStanding(std::string levelName, LeaderBoardScoreType type, int neighbours);

    // Rank prizes of the season taken over.
    static int32_t GetPrizeFromTop(int32_t top);
    struct CollectResult {
        bool paid = false;
        int64_t coins = 0;
        std::string message; // for the player when nothing was paid
    };
    // Claims the prize from the server and pays it once the server confirmed this claim took it
    // (twice the prize for `isDouble`, offered after a watched advertisement). A claim already on its
    // way is not sent again; one cut short (the game closed) is resumed at the next start.
    void CollectPrize(const std::string& level, LeaderBoardScoreType type, bool isDouble,
                      std::function<void(CollectResult)> done);
    bool IsCollecting(const std::string& level, LeaderBoardScoreType type) const;

    // The player's ranks of the seasons before the current one, newest first, up to `seasons` of them.
    struct SeasonHistory {
        int season = 0;
        LBRanKData record;
    };
    static wd::Task<std::vector<SeasonHistory>> GetHistory(int seasons);

    // Notes about runs dropped from the queue, for the player; taking them clears them.
    static std::vector<std::string> TakeDroppedNotes();

    void onDestroy() override;

protected:
    void onAwake() override;

private:
    wd::Routine startUp();
    wd::Routine sendQueued();
    wd::Task<bool> fetchSeason();
    wd::Task<bool> processRankRecord();
    wd::Task<> send(ScoreQueue::Run run);
    void resumeClaims();
    void update(ScoreSubmission s);
    void drop(const ScoreQueue::Run& run, const std::string& why);

    std::vector<std::string> levels_;
    std::map<std::string, ScoreSubmission> submissions_;
    std::map<std::string, std::vector<std::function<void(const ScoreSubmission&)>>> watchers_;
    std::set<std::string> collecting_;
    bool sending_ = false;
    bool flushSoon_ = false;
};
