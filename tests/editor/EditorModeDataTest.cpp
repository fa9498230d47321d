// The editor's process-wide data: the first-run demo copy and the keeping of the level list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/EditorModeData.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new fixture, so it starts with an empty data folder and an empty preference
// store: no level files and no first-start flag unless the test sets them.
class EditorData : public ::testing::Test {
protected:
    // The folder is set and the store made current before any test body runs, because start()
    // already reads the flag and may write demo levels.
    EditorData() {
        wd::DataFolder::set(dir.path());
        store = wd::PreferenceStore::open(dir.file("prefs.db"));
        wd::PreferenceStore::setCurrent(store.get());
    }
    // This body runs before the members are destroyed, so the current-store pointer is cleared
    // while the store it points to still exists.
    ~EditorData() override { wd::PreferenceStore::setCurrent(nullptr); }

    // Starts the holder as the first scene does, with the shipped demo levels.
    EditorModeData* start() {
        // The demo levels are assigned inside the prefab's builder. The first-time check then
        // finds them without a further call from the test: the demos are already in EditorMaps
        // when start() returns.
        wd::instantiate(wd::Prefab{"EditorModeData", [](wd::GameObject& root) {
                                       auto* data = root.addComponent<EditorModeData>();
                                       data->demoEditorMaps =
                                           EditorModeData::LoadDemoEditorMaps(std::string(WD_SOURCE_DIR) + "/assets/demo-levels");
                                   }});
        return EditorModeData::Instance();
    }

    // Declared first and so destroyed last: the store's database file lies in this folder and has
    // to be closed before the folder goes.
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    wd::LogCapture log;
    wd::Engine engine;
};

// Sorted, so that the comparison depends on which levels are listed and not on the order in which
// they were loaded.
std::vector<std::string> names(const EditorModeData& data) {
    std::vector<std::string> out;
    for (auto& m : data.EditorMaps) out.push_back(m->mapName);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(EditorData, FirstStartCopiesTheDemosOncePerVersion) {
    EditorModeData* data = start();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(names(*data), (std::vector<std::string>{"Demo Bounce Park", "Demo Saw Run"}));
    for (auto& m : data->EditorMaps) EXPECT_FALSE(m->canUpload) << "demo copies cannot be uploaded";
    EXPECT_TRUE(log.contains("SAVE DEMO LEVEL: Demo Saw Run"));
    // The default of 1 stands for a key never written, so reading 0 proves that the start stored
    // the flag. The version is part of the key, which is why another version would look at a
    // different flag.
    EXPECT_EQ(wd::Prefs::getInt("IsFirstTime_1.0", 1), 0);

    // The player deletes a demo; the next start of the same version leaves it deleted.
    data->DeleteEditorMap(data->EditorMaps.front());
    // With the flag at 0 the check must copy nothing. Two demos less the deleted one leaves one
    // file; a second copy would bring the count back to two.
    data->CheckFirstTimeAndCopyDemoEditorMap();
    EXPECT_EQ(LevelEditorManager::LoadLevels().size(), 1u);
}

TEST_F(EditorData, DemoCopyNeverOverwritesThePlayersOwnLevel) {
    EditorMap mine("Demo Saw Run!"); // corrects to the demo's file name
    mine.param.emplace_back(EditorObjectParameter{});
    ASSERT_TRUE(LevelEditorManager::SaveLevel(mine));
    // The two levels saved here differ in canUpload: the player's level has the default true and
    // must survive, while this one is false and may be replaced.
    EditorMap oldDemo("Demo Bounce Park");
    oldDemo.canUpload = false; // a copy made by an earlier version
    ASSERT_TRUE(LevelEditorManager::SaveLevel(oldDemo));

    EditorModeData* data = start();
    auto saw = LevelEditorManager::LoadLevel(LevelEditorManager::GetLocalLevelPath("Demo Saw Run", "lvl"));
    EXPECT_EQ(saw, mine) << "the player's level is kept";
    EXPECT_TRUE(log.contains("SAVE DEMO LEVEL skipped"));
    auto bounce = LevelEditorManager::LoadLevel(LevelEditorManager::GetLocalLevelPath("Demo Bounce Park", "lvl"));
    // The old copy was saved without objects, so five objects can only have come from the shipped
    // demo.
    EXPECT_EQ(bounce.param.size(), 5u) << "an earlier demo copy is refreshed";
    EXPECT_EQ(data->EditorMaps.size(), 2u);
}

TEST_F(EditorData, CreateNewMapChecksTheNameAndWritesNothing) {
    // This must come before start(), which acts on the flag. With it at 0 the list starts empty,
    // and the sizes checked below count just the levels this test creates.
    wd::Prefs::setInt("IsFirstTime_1.0", 0); // no demos in this test
    EditorModeData* data = start();
    EXPECT_EQ(data->CreateNewMap("#!?"), EditorModeData::CreateResult::EmptyName);
    ASSERT_EQ(data->CreateNewMap("Level 1"), EditorModeData::CreateResult::Created);
    EXPECT_TRUE(log.contains("CREATE NEW MAP: Level 1"));
    // A new level goes to the end of the list and becomes the current one, as the same shared
    // object and not a copy.
    ASSERT_EQ(data->currentEditorMap, data->EditorMaps.back());
    EXPECT_EQ(data->currentEditorMap->mapName, "Level 1");
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("Level 1")) << "nothing is written before the first save";

    ASSERT_TRUE(data->SaveEditorMap(data->currentEditorMap));
    // The "!" is dropped by the name correction, so this asks for the file that "Level 1" now has.
    // The refusal must also leave the list at one entry.
    EXPECT_EQ(data->CreateNewMap("Level 1!"), EditorModeData::CreateResult::AlreadyExists);
    EXPECT_EQ(data->EditorMaps.size(), 1u);
}

TEST_F(EditorData, SavingMovesALevelToTheEndAndAFailureKeepsTheList) {
    wd::Prefs::setInt("IsFirstTime_1.0", 0);
    EditorModeData* data = start();
    data->CreateNewMap("First");
    data->CreateNewMap("Second");
    auto first = data->EditorMaps.front();
    // The list goes from First, Second to Second, First. The pointer comparison below shows that
    // the same object moved.
    ASSERT_TRUE(data->SaveEditorMap(first));
    EXPECT_EQ(data->EditorMaps.back(), first);

    auto unnamed = std::make_shared<EditorMap>("...");
    // A name of dots alone has no letter or digit, so its save is refused. The level is put at the
    // front because a wrong move to the end would go unnoticed if it already stood there.
    data->EditorMaps.insert(data->EditorMaps.begin(), unnamed);
    EXPECT_FALSE(data->SaveEditorMap(unnamed));
    EXPECT_EQ(data->EditorMaps.front(), unnamed) << "a failed save leaves the level where it was";
}

TEST_F(EditorData, ANameTakenByALevelNotYetSavedIsTaken) {
    wd::Prefs::setInt("IsFirstTime_1.0", 0);
    EditorModeData* data = start();
    ASSERT_EQ(data->CreateNewMap("Unsaved"), EditorModeData::CreateResult::Created);
    // No file exists at this point, so looking on the disk is not enough: the corrected name has
    // to be compared with the levels in the list too.
    EXPECT_EQ(data->CreateNewMap("Unsaved!"), EditorModeData::CreateResult::AlreadyExists) << "both would be written to one file";
    EXPECT_EQ(data->EditorMaps.size(), 1u);
}

TEST_F(EditorData, RenameWritesTheNewFileBeforeTheOldOneGoes) {
    wd::Prefs::setInt("IsFirstTime_1.0", 0);
    EditorModeData* data = start();
    data->CreateNewMap("Old");
    data->CreateNewMap("Other");
    auto old = data->EditorMaps.front();
    old->param.emplace_back(EditorObjectParameter{});
    ASSERT_TRUE(data->SaveEditorMap(old));
    // Saving moved "Old" behind "Other", so this snapshot holds Other, Old. It keeps the shared
    // pointers, so the later comparison checks both the order and the identity of the levels.
    const std::vector<std::shared_ptr<EditorMap>> order = data->EditorMaps;

    // The three refusals have different grounds: "?!" corrects to nothing, "Old" is the level's
    // own present name, which counts as taken, and "Other" belongs to a level that has no file
    // yet.
    const struct {
        const char* name;
        EditorModeData::RenameResult result;
    } refused[] = {{"?!", EditorModeData::RenameResult::EmptyName},
                   {"Old", EditorModeData::RenameResult::AlreadyExists},
                   {"Other", EditorModeData::RenameResult::AlreadyExists}};
    for (const auto& c : refused) EXPECT_EQ(data->RenameEditorMap(old, c.name), c.result) << c.name;
    EXPECT_EQ(old->mapName, "Old");

    ASSERT_EQ(data->RenameEditorMap(old, "New name"), EditorModeData::RenameResult::Renamed);
    EXPECT_EQ(old->mapName, "New name");
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("Old"));
    auto onDisk = LevelEditorManager::LoadLevel(LevelEditorManager::GetLocalLevelPath("New name", "lvl"));
    EXPECT_EQ(onDisk, *old);
    EXPECT_EQ(data->EditorMaps, order) << "the card keeps its place";

    // A level never saved just takes the name; its first save writes it.
    auto other = data->EditorMaps.front(); // the save moved "Old" to the end
    ASSERT_EQ(data->RenameEditorMap(other, "Renamed Unsaved"), EditorModeData::RenameResult::Renamed);
    EXPECT_EQ(other->mapName, "Renamed Unsaved");
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("Renamed Unsaved"));

    // A rename whose write fails keeps the level under its old name and file.
    LevelSaveFailure why = LevelSaveFailure::None;
    // 300 characters are more than a file name may have, so the new file cannot be written. The
    // old file may go only after the new one is written, and the name in memory must not change
    // either.
    EXPECT_EQ(data->RenameEditorMap(old, std::string(300, 'x'), &why), EditorModeData::RenameResult::SaveFailed);
    EXPECT_EQ(why, LevelSaveFailure::BadName);
    EXPECT_EQ(old->mapName, "New name");
    EXPECT_TRUE(LevelEditorManager::CheckLevelExist("New name"));
}

TEST_F(EditorData, TheFinishedRunMarkSitsBesideTheFileAndHoldsWhileTheLevelPlaysTheSame) {
    wd::Prefs::setInt("IsFirstTime_1.0", 0);
    EditorModeData* data = start();
    data->CreateNewMap("Run It");
    auto map = data->currentEditorMap;
    EditorObjectParameter saw;
    saw.id = 2;
    saw.objectName = "SAW";
    saw.pos = {10, 0};
    map->param.emplace_back(saw);
    ASSERT_TRUE(data->SaveEditorMap(map));
    const std::string lvl = LevelEditorManager::GetLocalLevelPath("Run It", "lvl");
    std::ifstream before(lvl, std::ios::binary);
    // The level file's bytes are kept from before the mark is set, to prove afterwards that
    // marking writes to another file.
    const std::string bytes((std::istreambuf_iterator<char>(before)), {});
    EXPECT_FALSE(data->HasFinishedRun(*map));

    data->MarkFinishedRun(*map);
    EXPECT_TRUE(data->HasFinishedRun(*map));
    EXPECT_TRUE(fs::exists(LevelEditorManager::GetLocalLevelPath("Run It", "finished")));
    std::ifstream after(lvl, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes) << "the level's own bytes are untouched";
    EXPECT_EQ(LevelEditorManager::LoadLevels().size(), 1u) << "the mark is no level";

    // Saved again as it was (new time, preview, camera): still finished. Renamed: the mark follows.
    map->image->assign(10, 1);
    map->camPos = {4, 4};
    ASSERT_TRUE(data->SaveEditorMap(map));
    ASSERT_EQ(data->RenameEditorMap(map, "Run It Again"), EditorModeData::RenameResult::Renamed);
    EXPECT_TRUE(data->HasFinishedRun(*map));
    EXPECT_FALSE(fs::exists(LevelEditorManager::GetLocalLevelPath("Run It", "finished")));

    // Any change to how it plays needs a new finished run.
    const std::vector<std::function<void(EditorMap&)>> changes = {
        [](EditorMap& m) { m.param[0]->pos.X += 1; },
        [](EditorMap& m) { m.param[0]->speed = 3; },
        [](EditorMap& m) { m.param.emplace_back(EditorObjectParameter{}); },
        [](EditorMap& m) {
            m.dollPostion = {1, 0};
        },
        [](EditorMap& m) { m.boundX.Y = 300; },
    };
    // Each copy keeps the level's name, so the mark's file is still found beside it. The answer
    // must therefore come from comparing the level's content, not from the file's existence alone.
    for (size_t i = 0; i < changes.size(); ++i) {
        EditorMap changed = *map;
        changes[i](changed);
        EXPECT_FALSE(data->HasFinishedRun(changed)) << "change " << i;
    }

    // The mark has to go with its level; otherwise the next level created under this name could
    // find it.
    data->DeleteEditorMap(map);
    EXPECT_FALSE(fs::exists(LevelEditorManager::GetLocalLevelPath("Run It Again", "finished")));
    data->CreateNewMap("Run It Again");
    EXPECT_FALSE(data->HasFinishedRun(*data->currentEditorMap)) << "a new level of the same name starts unfinished";
}
