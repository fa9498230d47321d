// Three players send runs with their descriptions, one with its score raised by a patched request;
// two verifiers on one database decide them while a third, killed mid-run, holds one lease. The
// honest scores reach the boards, the forged one is refused with its reason, and the killed
// verifier's run is taken over once its lease runs out and decided once.
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "core/RunRecord.h"
#include "server/ServerFixture.h"
#include "server/cloud/DocumentService.h"
#include "server/cloud/RunQueue.h"
#include "sim/RunSimulator.h"

#include <cstdio>

#include <chrono>
#include <thread>

namespace wd::cloud::test {
namespace {

const content::Catalogue& catalogue() {
    static const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    return c;
}

struct Recorded {
    json description;
    int64_t score = 0;
};

// What the game sends after a run: the run's description, with the version that played it, and
// its score.
Recorded playAndRecord(const std::string& example) {
    Recorded r;
    r.description = content::readJsonFile(content::assetsDir() + "/../examples/runs/" + example + ".json");
    r.description.erase("revival"); // the offer runs out, as when the player does not answer it
    r.description["version"] = RunRecord::thisVersion();
    const json results = sim::playRun(sim::RunDescription::fromJson(r.description), catalogue());
    r.score = results["score"]["total"].get<int64_t>();
    return r;
}

// A verifier process on the test's database: runs until no run is left to claim; answers the lines
// it printed, one per run it decided.
std::vector<std::string> runVerifier(const std::string& database, const std::string& worker) {
    const std::string command =
        std::string(WRECKDOLL_VERIFY_PROGRAM) + " --database '" + database + "' --worker " + worker + " --idle-exit 2>&1";
    std::vector<std::string> lines;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return lines;
    char line[1024];
    while (fgets(line, sizeof line, out)) lines.emplace_back(line);
    pclose(out);
    return lines;
}

class VerifiedScores : public ServerTest {};

TEST_P(VerifiedScores, OnlyRunsThatPlayToTheirScoreCountAndEachIsDecidedOnce) {
    restartWith([](ServerOptions& o) { o.verifiedScores = true; });
    const Device honest1 = newDevice(), honest2 = newDevice(), cheat = newDevice();
    const Recorded a = playAndRecord("double-stairs-strong"), b = playAndRecord("vehicle-bouncyball"),
                   c = playAndRecord("double-stairs-brutal");

    // The board no longer takes a score straight from a device.
    Answer direct =
        call("PATCH", entryPath("top_score", "Double Stairs", cheat.id),
             json{{"transforms", {{{"op", "maximum"}, {"field", "Score"}, {"value", 999999}}}}, {"createIfMissing", true}},
             cheat.token);
    EXPECT_EQ(direct.status, 403) << direct.body.dump();

    auto submit = [&](const Device& d, const Recorded& r, int64_t score) {
        Answer s =
            call("POST", "/v1/runs", json{{"level", "Double Stairs"}, {"score", score}, {"description", r.description}}, d.token);
        EXPECT_EQ(s.status, 200) << s.body.dump();
        EXPECT_EQ(s.body.value("state", ""), "pending");
        return s.body.value("id", "");
    };
    const std::string runA = submit(honest1, a, a.score), runB = submit(honest2, b, b.score),
                      forged = submit(cheat, c, c.score + 5000);
    EXPECT_EQ(call("GET", "/v1/runs/" + runA, json(), honest1.token).body.value("state", ""), "pending");
    EXPECT_EQ(call("GET", "/v1/runs/" + runA, json(), cheat.token).status, 404) << "a pending run is its player's own";

    // A verifier claims the oldest run and is killed before it decides it: its lease holds the run.
    const std::vector<std::string> levels = {"Hill", "Double Stairs"};
    DocumentService deadDocuments(server_->database(), levels);
    RunQueue dead(server_->database(), deadDocuments, levels);
    auto held = dead.claim("killed-verifier", 2);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->id, runA);

    std::vector<std::string> first, second;
    std::thread other([&] { second = runVerifier(db_->target(), "verifier-2"); });
    first = runVerifier(db_->target(), "verifier-1");
    other.join();
    EXPECT_EQ(first.size() + second.size(), 2u) << "the held run waits for its lease";
    EXPECT_EQ(call("GET", "/v1/runs/" + runA, json(), honest1.token).body.value("state", ""), "pending");

    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(runVerifier(db_->target(), "verifier-1").size(), 1u) << "taken over once the lease ran out";
    EXPECT_FALSE(dead.accept(*held, "killed-verifier")) << "a verifier that lost its lease decides nothing";

    for (const auto& [id, device, score] : {std::tuple{runA, honest1, a.score}, std::tuple{runB, honest2, b.score}}) {
        Answer s = call("GET", "/v1/runs/" + id);
        EXPECT_EQ(s.body.value("state", ""), "accepted") << s.body.dump();
        EXPECT_EQ(s.body["description"], id == runA ? a.description : b.description) << "anyone may watch it";
        Answer top = call("GET", entryPath("top_score", "Double Stairs", device.id));
        ASSERT_EQ(top.status, 200);
        EXPECT_EQ(top.body["fields"]["Score"].get<double>(), double(score));
        Answer total = call("GET", entryPath("total_score", "Double Stairs", device.id));
        EXPECT_EQ(total.body["fields"]["Score"].get<double>(), double(score)) << "counted once";
    }
    EXPECT_EQ(call("GET", "/v1/runs/" + runA).body.value("position", 0), a.score > b.score ? 1 : 2);

    Answer refused = call("GET", "/v1/runs/" + forged, json(), cheat.token);
    EXPECT_EQ(refused.body.value("state", ""), "refused");
    EXPECT_EQ(refused.body.value("reason", ""),
              "the run plays to " + std::to_string(c.score) + ", not the " + std::to_string(c.score + 5000) + " sent");
    EXPECT_EQ(call("GET", entryPath("top_score", "Double Stairs", cheat.id)).status, 404) << "nothing of it on the board";
    EXPECT_EQ(call("GET", "/v1/runs/" + forged).status, 404) << "a refused run is its player's own";
}

TEST_P(VerifiedScores, ASubmissionIsCheckedForShapeBeforeItIsKept) {
    const Device d = newDevice();
    const json description = {{"level", "Double Stairs"}};
    struct Case {
        json body;
        int status;
    };
    const std::vector<Case> cases = {
        {json{{"level", "Double Stairs"}, {"score", 10}}, 400},
        {json{{"level", "Double Stairs"}, {"score", -1}, {"description", description}}, 400},
        {json{{"level", "Double Stairs"}, {"score", 1.5}, {"description", description}}, 400},
        {json{{"level", "Nowhere"}, {"score", 10}, {"description", description}}, 404},
        {json{{"level", "Double Stairs"}, {"score", 10}, {"description", "text"}}, 400},
        {json{{"level", "Double Stairs"}, {"score", 10}, {"description", description}, {"state", "accepted"}}, 400},
        {json{{"level", "Double Stairs"}, {"score", 10}, {"description", {{"pad", std::string(40000, 'x')}}}}, 413},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call("POST", "/v1/runs", c.body, d.token).status, c.status) << c.body.dump().substr(0, 200);
    EXPECT_EQ(call("POST", "/v1/runs", json{{"level", "Double Stairs"}, {"score", 1}, {"description", description}}).status, 401);
    EXPECT_EQ(call("GET", "/v1/runs/rnothere").status, 404);
}

INSTANTIATE_TEST_SUITE_P(Backends, VerifiedScores, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace wd::cloud::test
