#pragma once
#include "content/Catalogue.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace verify {

// What playing a submitted run again found: accepted, or refused with the reason the operator reads.
struct Verdict {
    bool accepted = false;
    std::string reason;
    int64_t score = 0; // the score the run played to, when it played
};

// Plays a run that a player sent with its description and says whether it earns the score sent.
// A description is played only as this build's game recorded it: the same version, the board's own
// level, the keys the game writes and a bounded list of inputs within the game's 90 s limit; anything
// else is refused with a reason, before a step is played.
class RunVerifier {
public:
    static constexpr size_t kMaxInputs = 1000;
    // The most steps 90 s of game time can hold: the shortest step of the deepest slow motion.
    static constexpr uint64_t kMaxStep = 90 * 10000;

    explicit RunVerifier(const content::Catalogue& catalogue) : catalogue_(catalogue) {}

    Verdict verify(const std::string& level, int64_t claimedScore, const nlohmann::json& description) const;

private:
    std::optional<std::string> refusal(const std::string& level, const nlohmann::json& description) const;
    const content::Catalogue& catalogue_;
};

} // namespace verify
