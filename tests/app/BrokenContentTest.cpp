// A broken data file of the game's own stops it at the start with one message that names the
// file, the place in it and what is wrong, and exit code 2: never an uncaught exception.
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

struct BrokenFile {
    const char* name;
    const char* file;        // below assets/data
    const char* text;        // what the file holds instead
    const char* expectPlace; // what the message must name besides the file
};

const BrokenFile kBroken[] = {
    {"CatalogueCutShort", "catalogue.json", "{\"levels\": [\"levels/double-stairs.json\"", "not valid JSON"},
    {"CatalogueLevelsNotAList", "catalogue.json", "{\"levels\": 3}", "at /levels: must be a list"},
    {"LevelGroundPieceBroken", "levels/brick-ramp.json", nullptr, "at /ground/1/from: must be a pair of finite numbers"},
};

void PrintTo(const BrokenFile& broken, std::ostream* os) { *os << broken.name; }

class BrokenContent : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenContent, StopsWithOneMessageAndExitCodeTwo) {
    const BrokenFile& broken = GetParam();
    wdtest::TempDir dir;
    const std::filesystem::path assets = dir.file("assets");
    std::filesystem::copy(content::assetsDir(), assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path target = assets / "data" / broken.file;
    std::string text = broken.text ? broken.text : "";
    if (!broken.text) {
        // The second ground piece's start point becomes a word.
        nlohmann::json level = content::readJsonFile(target.string());
        ASSERT_TRUE(level["ground"][1].contains("from"));
        level["ground"][1]["from"] = "x";
        text = level.dump(2);
    }
    std::ofstream(target, std::ios::trunc) << text;

    const std::string err = dir.file("err.txt");
    const int status = std::system(("WRECKDOLL_AUDIO=silent WRECKDOLL_ASSETS='" + assets.string() + "' " + WRECKDOLL_EXE +
                                    " --headless --frames 5 --cloud off --data-dir '" + dir.file("data") + "' 2>'" + err + "'")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the game did not exit by itself";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    const std::string message((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(message.find(target.string()), std::string::npos) << message;
    EXPECT_NE(message.find(broken.expectPlace), std::string::npos) << message;
    EXPECT_EQ(message.find("terminate called"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(EachKind, BrokenContent, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
