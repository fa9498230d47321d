#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The runs whose scores have not reached the boards yet, kept in the preference store (durable
// when a call returns), so a run played offline or cut short by a closed game still goes up.
class ScoreQueue {
public:
    static constexpr const char* kKey = "LeaderboardScoreQueue";
    // More than this many runs waiting: the oldest give way (a device offline for months).
    static constexpr size_t kMaxRuns = 500;

    struct Run {
        std::string runId;
        std::string levelName;
        int64_t score = 0;
        int64_t playedAt = 0; // Unix seconds of the game's clock when the run ended
    };

    static std::vector<Run> all();
    static std::optional<Run> find(const std::string& runId);
    // False when the store could not keep it.
    static bool add(const Run& run);
    static void remove(const std::string& runId);
};
