// Descriptions a player could forge are refused with a reason before a step is played, or played
// within the game's own limits.
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "core/RunRecord.h"
#include "verify/RunVerifier.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using nlohmann::json;

// Loaded on the first call and kept for the whole process, so both tests share one catalogue and
// the verifiers can go on using it.
const content::Catalogue& catalogue() {
    static const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    return c;
}

// The starting point each case spoils in one place. It carries this build's own version, so a
// refusal comes from the forged member and not from an outdated version text.
json honest() {
    return json{{"level", "Double Stairs"},
                {"doll", "Default Doll"},
                {"pose", 0},
                {"power", 0.6},
                {"seed", 4},
                {"slowMotion", true},
                {"props", json::array()},
                {"inputs", json::array()},
                {"version", RunRecord::thisVersion()}};
}

// One forgery: a label for failure messages, the change made to an honest description, and words
// the refusal must contain.
struct Case {
    const char* what;
    std::function<void(json&)> forge;
    const char* reason; // a part of the reason given
};

TEST(HostileDescription, EachIsRefusedWithItsReason) {
    const std::vector<Case> cases = {
        {"another game version", [](json& d) { d["version"] = "0.0.1-old"; }, "this verifier plays version"},
        {"no version", [](json& d) { d.erase("version"); }, "names no game version"},
        {"another level than the board's", [](json& d) { d["level"] = "Brick Ramp"; }, "another level"},
        {"a huge input list",
         [](json& d) {
             // 5000 entries are well past the limit of 1000 that the reason names; each is well
             // formed, so only their number is at fault.
             for (int i = 0; i < 5000; ++i) d["inputs"].push_back({{"step", i}, {"action", "pause"}});
         },
         "more than 1000 inputs"},
        {"a negative step",
         [](json& d) {
             d["inputs"].push_back({{"step", -5}, {"action", "pause"}});
         },
         "whole number from 0"},
        {"a far-future step",
         [](json& d) {
             // The unsigned literal matters: 4000000000 is above the signed 32-bit maximum of
             // 2147483647, so a narrowing read would turn it negative and give the wrong reason.
             d["inputs"].push_back({{"step", 4000000000u}, {"action", "pause"}});
         },
         "after the end"},
        {"an input stamped in seconds",
         [](json& d) {
             d["inputs"].push_back({{"at", 1.0}, {"action", "pause"}});
         },
         "without its step"},
        {"an unknown doll", [](json& d) { d["doll"] = "Golden Doll"; }, "no doll named"},
        {"an unknown vehicle", [](json& d) { d["vehicle"] = "Tank"; }, "no vehicle named"},
        {"a prop the level does not offer", [](json& d) { d["props"] = {"Nuke"}; }, "cannot be played"},
        {"play on past the rest", [](json& d) { d["endOnRest"] = false; }, "never records"},
        {"a test ground", [](json& d) { d["testLevel"] = "turrets"; }, "never records"},
        {"a power beyond the bar", [](json& d) { d["power"] = 7; }, "cannot be played"},
    };
    // One verifier serves all cases in turn, so a refusal must leave nothing behind that changes
    // the next verdict.
    const verify::RunVerifier verifier(catalogue());
    for (const Case& c : cases) {
        // A fresh description per case keeps one forgery from hiding behind the reason of an
        // earlier one.
        json d = honest();
        c.forge(d);
        const verify::Verdict v = verifier.verify("Double Stairs", 100, d);
        EXPECT_FALSE(v.accepted) << c.what;
        // A part of the reason is enough, so the rest of its wording may change; the full text is
        // printed on a mismatch.
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
}

// A pause that never ends would hold a verifier for ever; the run stops at its time limit.
TEST(HostileDescription, APauseNeverResumedEndsWithinTheLimits) {
    json d = honest();
    // The run is paused at step 10 and no later input resumes it.
    d["inputs"] = {{{"step", 10}, {"action", "pause"}}};
    const verify::RunVerifier verifier(catalogue());
    const auto start = std::chrono::steady_clock::now();
    const verify::Verdict v = verifier.verify("Double Stairs", 123456, d);
    EXPECT_FALSE(v.accepted);
    // Real time is measured, on a clock that does not jump with the system's time, because the
    // point is how long a verifier is kept busy.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
