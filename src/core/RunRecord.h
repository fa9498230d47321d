#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// What a run was made of and everything the player did in it, each press stamped with the physics
// steps played since the launch: played again without a window (wreckdoll-sim, the score
// verifier) it gives the same run, step for step. Written as the run description they read.
struct RunRecord {
    struct Input {
        uint64_t step = 0;
        std::string action; // "eject", "use-kit", "pause", "resume", "skip-count", "accept-revival", "decline-revival"
    };

    std::string level;
    std::string doll, vehicle, kit; // "" = none
    std::vector<std::string> props; // per placer, "" = empty
    int32_t pose = 0;
    float power = 0;
    uint64_t seed = 0;
    bool slowMotion = true;
    std::string gameVersion;
    std::vector<Input> inputs;
    int64_t score = 0; // the total it ended with
    bool finished = false;

    // The version a description must carry to be played by this build.
    static const std::string& thisVersion();

    nlohmann::json toJson() const;
};
