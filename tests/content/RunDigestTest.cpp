// Every example run plays exactly as it did when its digest was written down. A change that moves
// any body or changes any figure of any example shows here; when the change is on purpose, write the
// digests again:  wreckdoll-sim --digest examples/runs/*.json > tests/content/run-digests.json
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "sim/RunDigest.h"
#include "sim/RunSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Built during static initialisation, so assetsDir() has to work before main() starts.
const std::string kExamples = content::assetsDir() + "/../examples/runs";

std::vector<std::string> exampleRuns() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples))
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    // Directory iteration has no promised order; sorting keeps the order of the cases the same on
    // every machine.
    std::sort(names.begin(), names.end());
    return names;
}

const nlohmann::json& keptDigests() {
    static const nlohmann::json digests = content::readJsonFile(content::assetsDir() + "/../tests/content/run-digests.json");
    return digests;
}

// Test names may hold only letters, digits and underscores, so the last five characters (".json")
// and all punctuation go: "flat-gentle.json" becomes "flatgentle". Two files whose names differ
// only in punctuation would end up with the same test name, which GoogleTest does not allow.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param.substr(0, info.param.size() - 5))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

class RunDigest : public ::testing::TestWithParam<std::string> {};

// The catalogue is static, so all the cases share one load. The check for a kept digest must come
// first and must stop the test: looking up a missing key in a const JSON object is undefined
// behaviour.
TEST_P(RunDigest, TheExamplePlaysAsItsKeptDigestSays) {
    static const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    const std::string& file = GetParam();
    ASSERT_TRUE(keptDigests().contains(file))
        << file << " has no kept digest; write the digests again (see the top of this file)";
    const nlohmann::json run =
        sim::playRun(sim::RunDescription::fromJson(content::readJsonFile(kExamples + "/" + file)), catalogue);
    ASSERT_TRUE(run.contains("finalBodies"));
    EXPECT_GT(run["finalBodies"]["count"].get<int>(), 0);
    EXPECT_EQ(sim::runDigest(run), keptDigests()[file].get<std::string>())
        << file << " no longer plays as it did: score " << run["score"].dump() << ", bodies " << run["finalBodies"].dump();
}

INSTANTIATE_TEST_SUITE_P(EveryExample, RunDigest, ::testing::ValuesIn(exampleRuns()), testName);

// Looks the other way round from the test above: that one finds examples without a digest, this
// one finds digests whose example was deleted or renamed.
TEST(RunDigestFile, NamesNoExampleThatIsGone) {
    const std::vector<std::string> runs = exampleRuns();
    for (const auto& [file, digest] : keptDigests().items())
        EXPECT_TRUE(std::find(runs.begin(), runs.end(), file) != runs.end()) << file << " is kept but is no example";
}

} // namespace
