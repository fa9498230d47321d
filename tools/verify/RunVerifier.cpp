/*
 * Checks a submitted run in two stages: cheap tests on the raw JSON, then a full replay. verify
 * hands the JSON to refusal, which returns a reason or nothing, and only a description that passes
 * is turned into a RunDescription and simulated with the catalogue. Exceptions from that step
 * become reasons as well. The score the replay reaches then decides the verdict.
 */
#include "verify/RunVerifier.h"

#include "core/RunRecord.h"
#include "sim/RunDescription.h"
#include "sim/RunSimulator.h"

#include <algorithm>
#include <initializer_list>

namespace verify {

using nlohmann::json;

// Returns the first problem found, or nullopt when the description may be played. Each test leans
// on those before it: keys are looked up only in a proven object, and values converted only after
// their type is known.
std::optional<std::string> RunVerifier::refusal(const std::string& level, const json& d) const {
    if (!d.is_object()) return "the description is not an object";
    // Only what the game records: no test grounds, no playing on past the rest, no other time limit.
    static const std::initializer_list<const char*> recorded = {"level", "doll", "vehicle",    "kit",    "props",  "pose",
                                                                "power", "seed", "slowMotion", "inputs", "version"};
    for (auto it = d.begin(); it != d.end(); ++it)
        if (std::none_of(recorded.begin(), recorded.end(), [&](const char* k) { return it.key() == k; }))
            return "the description sets \"" + it.key() + "\", which the game never records";
    if (!d.contains("version") || !d["version"].is_string()) return "the description names no game version";
    if (d["version"] != RunRecord::thisVersion())
        return "recorded by game version " + d["version"].get<std::string>() + "; this verifier plays version " +
               RunRecord::thisVersion();
    if (!d.contains("level") || d["level"] != level) return "the description plays another level than the board's";
    // A description without inputs passes, but one that has them is counted before the loop, so an
    // oversized list costs no walk.
    if (d.contains("inputs")) {
        const json& inputs = d["inputs"];
        if (!inputs.is_array()) return "\"inputs\" must be a list";
        if (inputs.size() > kMaxInputs) return "more than " + std::to_string(kMaxInputs) + " inputs";
        for (const json& in : inputs) {
            if (!in.is_object() || !in.contains("step")) return "an input without its step";
            const json& step = in["step"];
            // The JSON library keeps signed and unsigned integers as separate types, so both are
            // taken: 5 passes either way, while -1, 2.5 and "5" are refused.
            if (!step.is_number_unsigned() && !(step.is_number_integer() && step.get<int64_t>() >= 0))
                return "an input's step is not a whole number from 0";
            // The limit itself is allowed: step 900000 passes and 900001 is refused.
            if (step.get<uint64_t>() > kMaxStep) return "an input after the end of the longest run";
        }
    }
    return std::nullopt;
}

Verdict RunVerifier::verify(const std::string& level, int64_t claimedScore, const json& description) const {
    Verdict v;
    if (auto why = refusal(level, description)) {
        v.reason = *why;
        return v;
    }
    json results;
    try {
        results = sim::playRun(sim::RunDescription::fromJson(description), catalogue_);
    } catch (const std::exception& e) {
        v.reason = std::string("the description cannot be played: ") + e.what();
        return v;
    }
    v.score = results["score"]["total"].get<int64_t>();
    // The match must be exact, and v.score stays filled in on a refusal: a claim of 500 that plays
    // to 480 returns score 480 with accepted still false.
    if (v.score != claimedScore) {
        v.reason = "the run plays to " + std::to_string(v.score) + ", not the " + std::to_string(claimedScore) + " sent";
        return v;
    }
    v.accepted = true;
    return v;
}

} // namespace verify
