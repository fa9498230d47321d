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

// Where a finished run's score stands on its way to the level's boards.
struct ScoreSubmission {
    enum class State {
        Locked,   // the season is closing: the run goes to no board
        Queued,   // waiting for the cloud (offline, or no profile yet); kept across restarts
        Sending,  // on its way to the server
        Checking, // taken by the server, to count once the server has checked the run
        Placed,   // on the boards: `position` says where on the top-score board
        Dropped,  // refused for good (its season closed before it arrived): `note` says why
    };
    std::string runId;
    std::string levelName;
    int64_t score = 0;
    State state = State::Queued;
    std::string position; // "12", "1k+"... once placed; empty when the position could not be read
    std::string note;     // for the player: why it waits, or why it was dropped
};

// The per-level leaderboards of the current season.
class ILeaderBoardManager {
public:
    virtual ~ILeaderBoardManager() = default;
    // True while the season is closing: no scores are submitted then.
    virtual bool CheckSeasonLock() = 0;
    // Submits a finished run's score to the level's top-score and total-score boards, once per run
    // (its id, made here); answers where it stands now. Later changes reach `WatchSubmission`.
    virtual ScoreSubmission SubmitScore(const std::string& levelName, int64_t score) = 0;
    // `changed` runs on the main thread at once with where that run's submission stands, then with
    // every change until it is placed or dropped. The caller guards what it touches (a weak handle).
    virtual void WatchSubmission(const std::string& runId, std::function<void(const ScoreSubmission&)> changed) {}
    // The first `count` entries of the level's top-score board; `done(ok, entries)` runs on the
    // main thread once the read has finished (ok false: the read failed). Boards that do not
    // exist answer ok with no entries.
    virtual void GetListTopScore(const std::string& levelName, int count,
                                 std::function<void(bool ok, std::vector<LeaderBoardEntry> entries)> done) {
        done(false, {});
    }
};
