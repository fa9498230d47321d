/*
 * Plays whole runs from written descriptions and checks the JSON report that comes out. The usual
 * path is that a JSON text, from an example file or written in place, becomes a RunDescription,
 * playRun() plays it against a catalogue loaded once and shared, and the test reads score,
 * timeline, sounds, coins or mission from the result. Some tests change fields of the description
 * between runs to compare them. The last two suites run once for each level listed in
 * catalogue.json and build the name of the example file from the level's own file name.
 */
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "sim/RunSimulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const content::Catalogue& catalogue() {
    static const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    return c;
}

sim::RunDescription example(const std::string& name) {
    return sim::RunDescription::fromJson(content::readJsonFile(content::assetsDir() + "/../examples/runs/" + name));
}

// The built-in levels by the names of their data files (levels/double-stairs.json), which their
// example runs share: every level of the catalogue brings its full-power and mission examples.
const std::vector<std::string> kBuiltInLevels = [] {
    // This runs during static initialisation, so an exception here, such as from a missing
    // "levels" list, ends the program before any test starts.
    std::vector<std::string> names;
    const nlohmann::json catalogue = content::readJsonFile(content::assetsDir() + "/data/catalogue.json");
    for (const auto& file : catalogue["levels"]) {
        const std::string path = file.get<std::string>();
        // For "levels/double-stairs.json" the name starts at 7 and ".json" at 20, so 13 characters
        // are kept: "double-stairs". A path without a slash works too, because npos + 1 wraps
        // round to 0.
        const size_t slash = path.rfind('/') + 1;
        names.push_back(path.substr(slash, path.rfind(".json") - slash));
    }
    return names;
}();

// GoogleTest does not take hyphens in test names, so "double-stairs" becomes "doublestairs". Any
// other punctuation in a level's file name would have to be dropped here as well.
std::string levelTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (c != '-') name += c;
    return name;
}

} // namespace

// The whole reports are compared as text, so anything that differs between two plays, such as a
// clock time or an address, would fail this test if it got into the report. The seed check
// compares timelines alone, so it takes a change in the events themselves to pass.
TEST(Simulator, TheSameDescriptionGivesTheSameRunEveryTime) {
    const sim::RunDescription d = example("double-stairs-strong.json");
    const nlohmann::json first = sim::playRun(d, catalogue());
    const nlohmann::json second = sim::playRun(d, catalogue());
    EXPECT_EQ(first.dump(), second.dump());
    sim::RunDescription other = d;
    other.seed = d.seed + 1;
    EXPECT_NE(sim::playRun(other, catalogue())["timeline"].dump(), first["timeline"].dump()) << "the seed matters";
}

TEST(Simulator, AStrongLaunchDownDoubleStairsBreaksBones) {
    const nlohmann::json run = sim::playRun(example("double-stairs-strong.json"), catalogue());
    EXPECT_GT(run["doll_run"]["totalBoneBreaks"].get<int>(), 0);
    EXPECT_GT(run["score"]["BONEBREAK"].get<int64_t>(), 0);
    // The total must be exactly the sum of these six parts. A new kind of score has to be added
    // here, or the sum falls short as soon as a run earns some of it.
    EXPECT_EQ(run["score"]["total"].get<int64_t>(),
              run["score"]["DAMAGE"].get<int64_t>() + run["score"]["AIR"].get<int64_t>() + run["score"]["FLIP"].get<int64_t>() +
                  run["score"]["BONEBREAK"].get<int64_t>() + run["score"]["VEHICLE"].get<int64_t>() +
                  run["score"]["DISMEMBER"].get<int64_t>());
    EXPECT_EQ(run["statistics"]["STAT_totalDismount"], 1);
    bool broke = false;
    for (auto& e : run["timeline"]) broke |= e["event"] == "bone-break";
    EXPECT_TRUE(broke);
    EXPECT_EQ(run["timeline"].back()["state"], "POSTGAME");
}

// Over several seeds, so that the check holds the tuning rather than one chaotic tumble.
TEST(Simulator, StrongLaunchesBreakBonesAndBrutalOnesTearLimbsOff) {
    // These count launches, not bones or limbs: each comparison adds 0 or 1, so 6 is the highest
    // value any of them can reach.
    int strongBreaks = 0, brutalTears = 0, strongTears = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        sim::RunDescription d;
        d.seed = seed;
        // The revival is answered the same way in all the runs, so only seed and power differ
        // between them. The level, the doll and the rest stay at the description's defaults.
        d.revival = "decline";
        d.power = 0.5;
        const nlohmann::json strong = sim::playRun(d, catalogue());
        strongBreaks += strong["doll_run"]["totalBoneBreaks"].get<int>() > 0;
        strongTears += !strong["doll_run"]["listTearedPart"].empty();
        d.power = 1.0;
        const nlohmann::json brutal = sim::playRun(d, catalogue());
        brutalTears += !brutal["doll_run"]["listTearedPart"].empty();
        // The score for torn parts is checked only in runs that tore something, since some brutal
        // launches may keep the doll whole.
        if (!brutal["doll_run"]["listTearedPart"].empty()) {
            EXPECT_GT(brutal["score"]["DISMEMBER"].get<int64_t>(), 0);
        }
    }
    EXPECT_EQ(strongBreaks, 6) << "every strong launch breaks bones";
    EXPECT_LE(strongTears, 2) << "and seldom tears anything off";
    EXPECT_GE(brutalTears, 3) << "most brutal launches tear a part off";
}

// Inputs are stamped in physics steps. A pause stops the steps, so the resume that follows it comes
// as the player's next press whatever its stamp; after it the run goes on counting.
TEST(Simulator, InputsArriveAtTheirStepsAndAResumeEndsAPause) {
    // The pause is always at step 25, with the resume at the same step, later, or far out of
    // reach: 5000 steps at 60 a second are 83 seconds, beyond the 30 of maxSeconds. All three must
    // give the same sequence of states.
    const std::pair<uint64_t, uint64_t> pauses[] = {{25, 25}, {25, 50}, {25, 5000}};
    for (auto [pause, resume] : pauses) {
        sim::RunDescription d = example("flat-gentle.json");
        d.maxSeconds = 30;
        d.inputs = {{.step = pause, .action = "pause"}, {.step = resume, .action = "resume"}};
        const nlohmann::json run = sim::playRun(d, catalogue());
        std::vector<std::string> states;
        // No real time is negative, so a run that never pauses fails the time check below. A pause
        // at step 25 is expected at 25 / 60, about 0.417 seconds.
        double pausedAt = -1;
        for (auto& e : run["timeline"])
            if (e["event"] == "state") {
                states.push_back(e["state"]);
                if (e["state"] == "PAUSE") pausedAt = e["t"];
            }
        // Comparing the whole list also catches a second pause, or a run that stays paused and
        // never reaches POSTGAME.
        EXPECT_EQ(states, (std::vector<std::string>{"SIMULATING", "PAUSE", "SIMULATING", "POSTGAME"})) << pause << " " << resume;
        EXPECT_NEAR(pausedAt, pause / 60.0, 1e-3) << "the pause comes before step " << pause + 1 << " (60 a second)";
        EXPECT_NE(run["endReason"], "stopped after maxSeconds");
    }
    // Descriptions stamped in seconds of game time still read and play the same way.
    sim::RunDescription inSeconds = sim::RunDescription::fromJson(
        {{"level", "Flat Test"}, {"inputs", {{{"at", 0.5}, {"action", "pause"}}, {{"at", 2.0}, {"action", "resume"}}}}});
    inSeconds.maxSeconds = 30;
    // No revival answer is given in this description, so ending for that reason shows that the run
    // went on after the resume until the revival was offered. A resume that was lost would leave
    // it paused.
    EXPECT_EQ(sim::playRun(inSeconds, catalogue())["endReason"], "revival not answered");
}

TEST(Simulator, EachHazardTestLevelPlaysAndItsHazardsAct) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> levels = {
        {"hazards-explosives.json", {"explosion"}},
        {"hazards-turrets.json", {"arrow_shot", "arrow_hit"}},
        {"hazards-movers.json", {"piston", "saw"}},
        {"hazards-bouncers.json", {"brick", "punch"}},
    };
    // "sounds" is read as a count for each clip. value() gives 0 for a clip with no entry, so a
    // hazard that never acted fails the check with its file and clip named, where a plain lookup
    // in a const object would be undefined.
    for (const auto& [file, clips] : levels) {
        const nlohmann::json run = sim::playRun(example(file), catalogue());
        EXPECT_GT(run["score"]["total"].get<int64_t>(), 0) << file;
        for (const std::string& clip : clips) EXPECT_GT(run["sounds"].value(clip, 0), 0) << file << ": " << clip;
    }
    // They stay out of the player's level list.
    for (const auto& level : catalogue().levels) EXPECT_EQ(level->levelName.find("Hazard Test"), std::string::npos);
}

TEST(Simulator, BadDescriptionsAreRefusedWithAReason) {
    // Reading and playing share one try block, so a refusal counts whether it comes from
    // fromJson() or from playRun(), as it may for a level that does not exist. A description that
    // is accepted returns an empty string, in which no expected text is found, so acceptance fails
    // the check too.
    auto reason = [](const nlohmann::json& j) {
        try {
            sim::playRun(sim::RunDescription::fromJson(j), catalogue());
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_NE(reason({{"power", 2}}).find("power"), std::string::npos);
    EXPECT_NE(reason({{"level", "Moon"}}).find("no level named"), std::string::npos);
    EXPECT_NE(reason({{"doll", "Nobody"}}).find("no doll named"), std::string::npos);
    EXPECT_NE(reason({{"pose", 7}}).find("no pose"), std::string::npos);
    EXPECT_NE(reason({{"inputs", {{{"at", 1}, {"action", "fly"}}}}}).find("unknown input action"), std::string::npos);
    EXPECT_NE(reason(nlohmann::json::array()).find("JSON object"), std::string::npos);
    // What would silently play another run than the one written is refused, naming the key.
    const std::vector<std::pair<nlohmann::json, std::string>> refused = {
        {{{"lvel", "Flat Test"}}, "unknown key \"lvel\""},
        {{{"inputs", {{{"at", 1}, {"action", "pause"}, {"when", 2}}}}}, "unknown key \"when\""},
        {nlohmann::json::parse(R"({"seed": 2147483648.5})"), "\"seed\""},
        {nlohmann::json::parse(R"({"seed": -1})"), "\"seed\""},
        {nlohmann::json::parse(R"({"pose": 1.5})"), "\"pose\" must be a whole number"},
        {nlohmann::json::parse(R"({"pose": 4294967296})"), "\"pose\""},
        {{{"slowMotion", 1}}, "\"slowMotion\""},
        {{{"level", 3}}, "\"level\""},
        {{{"testLevel", "moon"}}, "no test level named \"moon\""},
        {{{"testLevel", "../levels/flat"}}, "no test level named"},
        {{{"testLevel", "movers"}, {"level", "Flat Test"}}, "not both"},
        {{{"inputs", {{{"at", 1}, {"action", "eject"}}}}}, "\"eject\" needs a \"vehicle\""},
        {{{"inputs", {{{"at", 1}, {"step", 50}, {"action", "pause"}}}}}, "\"step\" or \"at\", not both"},
        {{{"inputs", {{{"step", 1.5}, {"action", "pause"}}}}}, "\"step\" must be a whole number"},
        {{{"inputs", {{{"step", 10}, {"action", "pause"}}, {{"at", 1}, {"action", "resume"}}}}},
         "all with \"step\" or all with \"at\""},
        {{{"inputs", {{{"at", 1}, {"action", "use-kit"}}}}}, "\"use-kit\" needs a \"kit\""},
    };
    // Several of these numbers would pass if they were quietly converted: pose 4294967296 is 2^32
    // and would become 0 when cut to 32 bits, 1.5 would become 1, and a seed of -1 would become
    // the largest unsigned value.
    for (const auto& [j, expected] : refused)
        EXPECT_NE(reason(j).find(expected), std::string::npos) << j.dump() << ": " << reason(j);
    // Large seeds are kept whole.
    EXPECT_EQ(sim::RunDescription::fromJson(nlohmann::json::parse(R"({"seed": 2147483648})")).seed, 2147483648u);
    // This is 2^64 - 1, the largest seed. Read by way of a double it would be rounded to 2^64 and
    // no longer fit; the seed above, 2^31, is the first that a signed 32-bit integer cannot hold.
    EXPECT_EQ(sim::RunDescription::fromJson(nlohmann::json::parse(R"({"seed": 18446744073709551615})")).seed,
              18446744073709551615u);
}

// Every built-in level plays through at full power from its example, reporting its coins and its
// mission's progress.
class FullPowerRun : public ::testing::TestWithParam<std::string> {};

TEST_P(FullPowerRun, PlaysThroughAndReportsCoinsAndMission) {
    // One level has its full-power example under another name; for the others "-full-power.json"
    // is added to the level's name. The power is checked next, so an example edited to a weaker
    // launch cannot pass as full power.
    const std::string file = GetParam() == "double-stairs" ? "double-stairs-brutal.json" : GetParam() + "-full-power.json";
    const sim::RunDescription d = example(file);
    EXPECT_EQ(d.power, 1.0);
    const nlohmann::json run = sim::playRun(d, catalogue());
    EXPECT_NE(run["endReason"], "stopped after maxSeconds");
    EXPECT_GT(run["score"]["total"].get<int64_t>(), 0);
    auto level = catalogue().level(d.level);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(run["coins"]["inLevel"].get<float>(), level->GetTotalCoin());
    const auto& collected = run["coins"]["collected"];
    // Each collected coin pays 100 plus 10 for each place in the level order: 4 coins on a level
    // of order 3 pay 4 * 130 = 520. The pay depends on the coins this run picked up, so none
    // collected must mean none earned.
    EXPECT_EQ(run["coins"]["earned"].get<int64_t>(), int64_t(collected.size()) * (100 + 10 * level->levelOrder));
    ASSERT_TRUE(run["mission"].is_object());
    EXPECT_EQ(run["mission"]["amount"], level->specialUnlock->amount);
    // The score must be above the goal; reaching it exactly does not beat the mission.
    const bool beaten = run["score"]["total"].get<int64_t>() > level->specialUnlock->amount;
    // A mission of this type counts only when the description also names a vehicle, so a
    // full-power run on foot may beat the score and still not count.
    const bool needsVehicle = run["mission"]["missionType"] == "ScoreWithVehicle";
    EXPECT_EQ(run["mission"]["counted"].get<bool>(), beaten && (!needsVehicle || !d.vehicle.empty()));
    EXPECT_EQ(run["mission"]["count"].get<int>(), beaten ? 1 : 0) << "a fresh profile counts from 0";
    // The doll ends inside the level: a hole without a bottom lets it fall for the rest of the run.
    const auto& hip = run["doll_run"]["hipAt"];
    EXPECT_GE(hip[0].get<float>(), level->xBound.x);
    EXPECT_LE(hip[0].get<float>(), level->xBound.y);
    // The bounds hold their low end in x and their high end in y, for both axes. Only the lower
    // edge gets slack: with a low end of -5, the hip may end as far down as -15.
    EXPECT_GE(hip[1].get<float>(), level->yBound.x - 10);
    EXPECT_LE(hip[1].get<float>(), level->yBound.y);
}

// The cases come from catalogue.json, so a level added there is tested here and in MissionRun
// without a change to this code, but it needs both of its example files.
INSTANTIATE_TEST_SUITE_P(BuiltInLevels, FullPowerRun, ::testing::ValuesIn(kBuiltInLevels), levelTestName);

// Every level's unlock mission can be won by a player: its example plays it with what the shop
// sells (a vehicle, a kit, the level's props), and the run counts towards the reward.
class MissionRun : public ::testing::TestWithParam<std::string> {};

TEST_P(MissionRun, AShopBoughtRideBeatsTheLevelsMission) {
    const sim::RunDescription d = example(GetParam() + "-mission.json");
    const nlohmann::json run = sim::playRun(d, catalogue());
    // This must stop the test, since reading "counted" from a const value that is no object throws
    // and would hide the reason.
    ASSERT_TRUE(run["mission"].is_object());
    EXPECT_TRUE(run["mission"]["counted"].get<bool>()) << run["score"]["total"] << " against " << run["mission"]["amount"];
}

INSTANTIATE_TEST_SUITE_P(BuiltInLevels, MissionRun, ::testing::ValuesIn(kBuiltInLevels), levelTestName);
