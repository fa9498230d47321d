// The level files under the data folder: names, atomic saves, loading past damaged files, checks.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>

#include "editor/EditorMapFormat.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/nrbf/NrbfReader.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class LevelStore : public ::testing::Test {
protected:
    LevelStore() { wd::DataFolder::set(dir.path()); }
    // The path is put together here without correcting the name, as a check independent of the
    // manager's own path. Callers must pass the name as it stands after correction: "My Level 2",
    // not "My Level #2!".
    std::string levelFile(const std::string& name) { return dir.path() + "/CustomLevels/" + name + ".lvl"; }
    // Writes past the format code, so that a test can plant bytes no save would produce. The
    // folder is created first because no save may have made it yet. The stream is a temporary, so
    // the file is closed when the statement ends.
    void writeRaw(const std::string& name, const std::string& bytes) {
        fs::create_directories(dir.path() + "/CustomLevels");
        std::ofstream(levelFile(name), std::ios::binary) << bytes;
    }
    wdtest::TempDir dir;
    wd::LogCapture log;
};

// The objects get the ids 0 to objects - 1, so each differs from the others and a swapped or lost
// one shows in a comparison.
EditorMap levelWithObjects(const std::string& name, int objects) {
    EditorMap m(name);
    for (int i = 0; i < objects; ++i) {
        EditorObjectParameter p;
        p.id = i;
        p.objectName = "SAW";
        m.param.push_back(p);
    }
    return m;
}

// Limits the size of files this process may write, so that a save fails as on a full disk.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with EFBIG instead, so the signal is dealt with before the limit is set. Only the
    // soft limit is lowered: a process may raise that again up to the hard limit, which the
    // destructor relies on.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first, so the signal stays ignored for as long as a write could still
    // raise it.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit old_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

TEST_F(LevelStore, SaveUsesTheCorrectedNameAndLoadsBack) {
    EditorMap level = levelWithObjects("My Level #2!", 3);
    // One object of the three gets this special value, to show that it survives the way through
    // the file.
    level.param[1]->speed = EditorObjectParameter::kNoSpeed;
    ASSERT_TRUE(LevelEditorManager::SaveLevel(level));
    EXPECT_TRUE(fs::exists(levelFile("My Level 2")));
    EXPECT_TRUE(log.contains("SAVE LEVEL My Level 2"));
    EXPECT_TRUE(LevelEditorManager::CheckLevelExist("My Level 2"));
    EXPECT_TRUE(LevelEditorManager::CheckLevelExist("My Level 2?")) << "names that correct alike name one file";
    EXPECT_EQ(LevelEditorManager::GetLocalLevelPath("a b", "png"), dir.path() + "/CustomLevels/a b.png");
    auto levels = LevelEditorManager::LoadLevels();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0], level) << "the typed name stays uncorrected inside the file";
    EXPECT_EQ(levels[0].param[1]->speed, EditorObjectParameter::kNoSpeed);
    EXPECT_TRUE(log.contains("LOAD LEVEL My Level 2"));
}

TEST_F(LevelStore, ANewLevelHasAnEmptyItemsArrayAndAnEmptyPreview) {
    // The raw graph is read instead of a loaded EditorMap, so the stored shape itself is checked:
    // a list node with _size 0 whose _items refers to an array of length 0.
    wd::nrbf::Graph g = wd::nrbf::read(EditorMapFormat::write(EditorMap("Empty")));
    // Finds the member's position by its name in the node's class, then takes the value at that
    // position, so the test does not depend on the order of the members.
    auto member = [&](uint32_t node, const char* name) { return g.items(node)[size_t(g.classOf(node).memberIndex(name))]; };
    uint32_t list = member(g.root, "param").node;
    EXPECT_EQ(member(list, "_size").asInt32(), 0);
    EXPECT_EQ(g.nodes[member(list, "_items").node].count, 0u);
    auto image = member(g.root, "image");
    ASSERT_TRUE(image.isNode()) << "a zero-length array, not a null";
    EXPECT_EQ(g.nodes[image.node].kind, wd::nrbf::NodeKind::PrimitiveArray);
    EXPECT_EQ(g.nodes[image.node].count, 0u);
    EditorMap fresh("Empty");
    EXPECT_EQ(fresh.camOrthor, 50);
    EXPECT_EQ(fresh.boundX, CustomVector2(-100, 100));
    EXPECT_TRUE(fresh.isInvalid && fresh.canUpload);
    EXPECT_EQ(fresh.time.raw, 0u);
}

TEST_F(LevelStore, AFailedSaveKeepsThePreviousFileAndSaysWhy) {
    EditorMap level = levelWithObjects("Keep", 1);
    ASSERT_TRUE(LevelEditorManager::SaveLevel(level));
    EditorMap bigger = levelWithObjects("Keep", 200);
    // The preview alone takes 20000 bytes, well over the 4096 allowed below, so the write must
    // break off part of the way through.
    bigger.image->assign(20000, 7);
    LevelSaveFailure why = LevelSaveFailure::None;
    {
        // The limit holds just inside this block. It is lifted before the checks, which load the
        // old level again. The write fails with EFBIG, which counts as DiskFull.
        FileSizeLimit limit(4096); // the disk fills half way through the new bytes
        EXPECT_FALSE(LevelEditorManager::SaveLevel(bigger, &why));
    }
    EXPECT_EQ(why, LevelSaveFailure::DiskFull);
    EXPECT_TRUE(log.containsError("SAVE LEVEL Keep failed"));
    EXPECT_EQ(LevelEditorManager::LoadLevel(levelFile("Keep")), level) << "the old level, byte for byte";
    std::vector<std::string> left;
    // Lists the whole folder, not just the level files, so that a temporary file left by the
    // failed save would show up under whatever name it has.
    for (const auto& entry : fs::directory_iterator(dir.path() + "/CustomLevels")) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"Keep.lvl"}) << "nothing half written stays beside it";

    const struct {
        const char* what;
        EditorMap level;
        LevelSaveFailure why;
    } refused[] = {
        {"no letters or digits", EditorMap("?!"), LevelSaveFailure::BadName},
        {"a name longer than a file name may be", EditorMap(std::string(300, 'a')), LevelSaveFailure::BadName},
    };
    for (const auto& c : refused) {
        // Reset in each round, so that a cause left from the round before cannot satisfy the
        // check.
        why = LevelSaveFailure::None;
        EXPECT_FALSE(LevelEditorManager::SaveLevel(c.level, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    EXPECT_TRUE(log.containsError("no letters or digits"));
}

TEST(LevelSaveFailureText, EachCauseHasItsOwnMessage) {
    const struct {
        int errorNumber;
        LevelSaveFailure cause;
    } causes[] = {{ENOSPC, LevelSaveFailure::DiskFull},  {EDQUOT, LevelSaveFailure::DiskFull},
                  {EFBIG, LevelSaveFailure::DiskFull},   {EACCES, LevelSaveFailure::NotAllowed},
                  {EROFS, LevelSaveFailure::NotAllowed}, {ENAMETOOLONG, LevelSaveFailure::BadName},
                  {EIO, LevelSaveFailure::Other}};
    std::set<std::string> texts;
    for (const auto& c : causes) {
        EXPECT_EQ(levelSaveFailureOf(c.errorNumber), c.cause) << c.errorNumber;
        texts.insert(levelSaveFailureText(c.cause));
    }
    // The seven error numbers fall into four causes: disk full, not allowed, bad name and other.
    // Four different texts in the set mean that no two causes share a message.
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_FALSE(texts.contains("Not enough memory!"));
    EXPECT_EQ(levelSaveFailureText(LevelSaveFailure::None), "");
}

TEST_F(LevelStore, ALevelsFolderThatCannotBeMadeRefusesTheSave) {
    // A plain file already has the folder's name, so the folder cannot be created. The save must
    // report a cause instead of throwing.
    std::ofstream(dir.path() + "/CustomLevels") << "a file where the folder should be";
    LevelSaveFailure why = LevelSaveFailure::None;
    EXPECT_FALSE(LevelEditorManager::SaveLevel(levelWithObjects("Nowhere", 1), &why));
    EXPECT_EQ(why, LevelSaveFailure::NotAllowed);
}

TEST_F(LevelStore, LoadLevelsSkipsDamagedFilesAndKeepsTheOthers) {
    ASSERT_TRUE(LevelEditorManager::SaveLevel(levelWithObjects("Good One", 2)));
    ASSERT_TRUE(LevelEditorManager::SaveLevel(levelWithObjects("Good Two", 0)));
    writeRaw("Broken", "not a level at all");
    // Half of a real stream starts correctly and then ends early, so it fails later in the reading
    // than "Broken", which is wrong from its first bytes.
    std::string truncated = EditorMapFormat::write(levelWithObjects("Cut", 4));
    writeRaw("Cut", truncated.substr(0, truncated.size() / 2));
    std::ofstream(dir.path() + "/CustomLevels/notes.txt") << "other files are not levels";
    // A file above the size limit is refused before a byte of it is read (sparse: it takes no disk).
    writeRaw("Huge", "");
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(levelFile("Huge"), LevelEditorManager::kMaxLevelBytes + 1);
    auto levels = LevelEditorManager::LoadLevels();
    std::vector<std::string> names;
    for (auto& l : levels) names.push_back(l.mapName);
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Good One", "Good Two"}));
    EXPECT_TRUE(log.containsError("LOAD LEVEL skipped Broken.lvl"));
    EXPECT_TRUE(log.containsError("LOAD LEVEL skipped Cut.lvl"));
    EXPECT_TRUE(log.containsError("file too large"));
    EXPECT_FALSE(LevelEditorManager::CheckLevelPathIsValid(levelFile("Huge")));
}

TEST_F(LevelStore, CheckLevelPathIsValidWantsAWholeEditorMap) {
    ASSERT_TRUE(LevelEditorManager::SaveLevel(levelWithObjects("Valid", 1)));
    EXPECT_TRUE(LevelEditorManager::CheckLevelPathIsValid(levelFile("Valid")));
    // A path with no file gives false, not an error the caller would have to handle.
    EXPECT_FALSE(LevelEditorManager::CheckLevelPathIsValid(levelFile("Missing")));
    writeRaw("Garbage", std::string(100, '\x05'));
    EXPECT_FALSE(LevelEditorManager::CheckLevelPathIsValid(levelFile("Garbage")));
    // A valid stream whose root is another class: downloaded levels come from strangers.
    std::ifstream summary(std::string(WD_SOURCE_DIR) + "/tests/platform/nrbf/seeds/summary.add", std::ios::binary);
    // These bytes read as a proper stream, so a check that merely parsed the file would accept
    // them. The class of the root has to be looked at as well.
    writeRaw("Summary", std::string(std::istreambuf_iterator<char>(summary), {}));
    EXPECT_FALSE(LevelEditorManager::CheckLevelPathIsValid(levelFile("Summary")));
}

TEST_F(LevelStore, DeleteRemovesTheCorrectedFileAndLogs) {
    ASSERT_TRUE(LevelEditorManager::SaveLevel(levelWithObjects("Gone 1", 1)));
    // Deleting corrects the name as saving does, so "Gone 1!" removes the file of "Gone 1".
    LevelEditorManager::DeleteLevel("Gone 1!");
    EXPECT_FALSE(fs::exists(levelFile("Gone 1")));
    EXPECT_TRUE(log.contains("DELETE LEVEL Gone 1"));
    // Deleting a level without a file is harmless and writes no log line, so the log names only
    // files that were really removed.
    LevelEditorManager::DeleteLevel("Never There");
    EXPECT_FALSE(log.contains("DELETE LEVEL Never There"));
}
