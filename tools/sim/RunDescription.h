#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One timed action of the player during a run. It is stamped with the physics steps played since
// the launch (it acts just before step `step` + 1), or, in descriptions written before steps, with
// `at` seconds of game time since the launch. No step passes and no game time goes by while the run
// is paused, so the input after a pause that is on is the player's next press, whatever its stamp.
struct TimedInput {
    std::optional<uint64_t> step;
    double at = 0;
    std::string action; // "eject", "use-kit", "pause", "resume", "skip-count", "accept-revival", "decline-revival"

    // Whether its moment has come after `steps` physics steps and `seconds` of game time.
    bool due(uint64_t steps, double seconds) const { return step ? *step <= steps : at <= seconds; }
};

// What to play: a level, a cast, a pose, a launch power and a seed, with the player's inputs.
struct RunDescription {
    std::string level = "Double Stairs";
    std::string testLevel; // a hazard test level by name (assets/data/test-levels), instead of `level`
    std::string doll = "Default Doll";
    std::string vehicle;            // "" = none
    std::string kit;                // "" = none
    std::vector<std::string> props; // per placer, "" = empty
    int pose = 0;
    double power = 0.5;
    uint64_t seed = 1;
    std::string revival = "ignore"; // the answer to the revival offer: "ignore", "accept", "decline"
    bool slowMotion = true;         // the player's slow-motion setting
    bool endOnRest = true;          // false: keep simulating at rest until the time limit (benchmarks)
    std::vector<TimedInput> inputs;
    double maxSeconds = 200; // safety stop, in seconds of real time of the run
    std::string version;     // the game version that recorded it ("" = any: a hand-written one)

    // Parses and checks a description; DescriptionError says what is wrong.
    static RunDescription fromJson(const nlohmann::json& j);
};

// How the run is played; none of it may change the result.
struct PlayOptions {
    double frameSeconds = 1.0 / 60.0; // the length of a frame of the window it is played in
    int framesBeforeLaunch = 2;       // how long the player took to launch after the cast was set
    nlohmann::json* record = nullptr; // receives the game's own record of the run (its description)
};

} // namespace sim
