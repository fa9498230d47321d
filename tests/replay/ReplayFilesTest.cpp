// Replay and summary files under the data folder, and the replay list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nrbf/NrbfReader.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Exercises saving, loading, listing and deleting of replays on disk, with the data folder pointed
// at a temporary directory for each test. A replay goes in through SaveReplay, which writes an
// .rpl file and, when a summary is given, an .add file of the same name beside it. The tests then
// look for the files with has, load them back and compare, or search the captured log. Inputs come
// from sampleReplay and summary, whose fixed contents make whole-record comparison possible.
class ReplayFiles : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so dir already exists here although it
    // is declared further down.
    ReplayFiles() { wd::DataFolder::set(dir.path()); }
    bool has(const std::string& file) { return fs::exists(dir.file(file)); }
    wdtest::TempDir dir;
    wd::LogCapture log;
};

Replay sampleReplay(int curves) {
    Replay r;
    for (int i = 0; i < curves; ++i) {
        ReplayCurve c;
        c.GameObjectPath = "Level/Doll/Head";
        c.Type = ReplayTypes::Transform;
        c.PropertyName = "localPosition.x";
        float value = float(i);
        // The sampler holds value by reference, so each AddKey reads what value is at that moment;
        // raising it between the two calls is what makes the keys differ.
        c.sampler = [&value] { return value; };
        c.AddKey(0);
        value += 1;
        c.AddKey(1.0f / 30);
        // The sampler refers to a local that ends with this pass of the loop, so it is cleared
        // before the curve moves into the replay and outlives that local.
        c.sampler = nullptr;
        r.Curves.push_back(std::move(c));
    }
    r.Events.push_back(ReplayEvent{0.5f, "Level/TNT", "Explode", int32_t(3)});
    return r;
}

// Only the ticks and the doll's name vary. The list test relies on the ticks for its order: 100 is
// older than 300.
DismountData summary(int64_t ticks, const char* doll) {
    return DismountData(wd::nrbf::DateTime::fromTicks(ticks, 2), std::string("LEVEL1"), doll, "", "Pose", 1, "", {"", "Saw"}, {},
                        99.5f);
}

} // namespace

// The name is corrected on the way in: "Run 1!" is stored as "Run 1", and asking for "Run 1?"
// finds the same files.
TEST_F(ReplayFiles, SaveAndLoadUnderTheCorrectedName) {
    Replay r = sampleReplay(3);
    DismountData d = summary(100, "Doll");
    ASSERT_TRUE(ReplayManager::SaveReplay("Run 1!", r, &d));
    EXPECT_TRUE(has("Run 1.rpl") && has("Run 1.add"));
    EXPECT_TRUE(log.contains("SAVE REPLAY Run 1"));
    EXPECT_TRUE(ReplayManager::CheckReplayExist("Run 1"));
    EXPECT_TRUE(ReplayManager::CheckReplayAdditionalDataExist("Run 1?"));
    auto back = ReplayManager::LoadReplay("Run 1");
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->sameContent(r));
    // Curve 2 starts at value 2 and is raised by 1 before its second key, which gives 3.
    EXPECT_EQ(back->Curves[2]->Keys[1].Value, 3.0f) << "keys hold the sampled values";
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData("Run 1"), d);
    EXPECT_TRUE(log.contains("LOAD REPLAY ADDITIONAL DATA Run 1"));
    // A file that does not exist is an ordinary empty result, unlike a damaged one, which throws.
    EXPECT_FALSE(ReplayManager::LoadReplay("Nothing").has_value());
    EXPECT_FALSE(ReplayManager::LoadReplayAdditionalData("Nothing").has_value());
}

TEST_F(ReplayFiles, CurvesOfOneKindShareOneTypeObject) {
    // The written bytes are read back as a raw graph rather than as a Replay, because sharing
    // between the five curves shows only in the stored objects.
    wd::nrbf::Graph g = wd::nrbf::read(ReplayFormat::write(sampleReplay(5)));
    int holders = 0;
    for (uint32_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i].kind == wd::nrbf::NodeKind::Object && g.classOf(i).name == "System.UnitySerializationHolder") ++holders;
    EXPECT_EQ(holders, 1);
}

TEST_F(ReplayFiles, SavingWithoutSummaryRemovesAnOlderOne) {
    DismountData d = summary(1, "Old");
    ASSERT_TRUE(ReplayManager::SaveReplay("Take", sampleReplay(1), &d));
    // Passing null under a name already in use means removing the stored summary, not keeping it.
    ASSERT_TRUE(ReplayManager::SaveReplay("Take", sampleReplay(2), nullptr));
    EXPECT_TRUE(has("Take.rpl"));
    EXPECT_FALSE(has("Take.add")) << "the new replay must not be paired with the old run's summary";
}

TEST_F(ReplayFiles, AReplayRecordedInALevelSavesWithItsLevelWrittenAsNull) {
    Replay withLevel = sampleReplay(2);
    // The pointer is merely a non-null value aimed at the replay itself. It is no real Level, so
    // nothing on the save path may look through it.
    withLevel.Level = reinterpret_cast<::Level*>(&withLevel); // any scene level
    DismountData d = summary(1, "Custom");
    ASSERT_TRUE(ReplayManager::SaveReplay("Scene", withLevel, &d));
    std::optional<Replay> back = ReplayManager::LoadReplay("Scene");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Level, nullptr) << "the level stays in its scene";
    // Cleared so that both sides hold a null level before the contents and the bytes are compared.
    withLevel.Level = nullptr;
    EXPECT_TRUE(back->sameContent(withLevel));
    EXPECT_EQ(ReplayFormat::write(*back), ReplayFormat::write(withLevel)) << "the same bytes as a replay without one";
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData("Scene")->DollName, "Custom");
}

TEST_F(ReplayFiles, DeleteRemovesBothFilesOrOnlyTheReplay) {
    DismountData d = summary(1, "Doll");
    ASSERT_TRUE(ReplayManager::SaveReplay("Both", sampleReplay(1), &d));
    ASSERT_TRUE(ReplayManager::SaveReplay("Alone", sampleReplay(1), nullptr));
    ReplayManager::DeleteReplay("Both");
    // "Alone" never had a summary, so deleting has to cope with the missing second file and still
    // log the deletion.
    ReplayManager::DeleteReplay("Alone");
    EXPECT_FALSE(has("Both.rpl") || has("Both.add") || has("Alone.rpl"));
    EXPECT_TRUE(log.contains("DELETE REPLAY Both") && log.contains("DELETE REPLAY Alone"));
}

TEST_F(ReplayFiles, DamagedFilesArePassedOnAsErrors) {
    std::ofstream(dir.file("Bad.rpl")) << "garbage";
    EXPECT_THROW(ReplayManager::LoadReplay("Bad"), std::exception);
    DismountData d = summary(1, "Doll");
    ASSERT_TRUE(ReplayManager::SaveReplay("Swapped", sampleReplay(1), &d));
    // The copy is a well-formed replay file, so it has to be refused for what it holds, not for
    // being unreadable.
    fs::copy_file(dir.file("Swapped.rpl"), dir.file("Swapped.add"), fs::copy_options::overwrite_existing);
    EXPECT_THROW(ReplayManager::LoadReplayAdditionalData("Swapped"), std::exception) << "a replay is not a summary";
}

TEST_F(ReplayFiles, TheListHoldsTopLevelReplaysOldestFirst) {
    wd::Engine engine;
    DismountData late = summary(300, "Late"), early = summary(100, "Early");
    ASSERT_TRUE(ReplayManager::SaveReplay("B", sampleReplay(1), &late));
    // A is saved after B but carries the older time, so the order of saving would give the wrong
    // list.
    ASSERT_TRUE(ReplayManager::SaveReplay("A", sampleReplay(1), &early));
    ASSERT_TRUE(ReplayManager::SaveReplay("C", sampleReplay(1), nullptr));
    ASSERT_TRUE(ReplayManager::SaveReplay("D", sampleReplay(1), &early));
    // Overwriting the summary makes D a replay whose .add exists but cannot be read. The list must
    // log that, keep D and treat it as having no summary.
    std::ofstream(dir.file("D.add")) << "damaged";
    fs::create_directories(dir.file("sub"));
    std::ofstream(dir.file("sub/Hidden.rpl")) << "not listed";

    auto names = ReplayManager::LoadReplaysNames();
    // Sorted first because the test does not depend on the order in which the names are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));

    wd::GameObject::create("ReplaysData")->addComponent<ReplaysData>();
    ReplaysData* list = ReplaysData::Instance();
    ASSERT_NE(list, nullptr);
    list->LoadReplayData();
    ASSERT_EQ(list->replayData.size(), 4u);
    EXPECT_EQ(list->replayData[0].first, "A");
    EXPECT_EQ(list->replayData[1].first, "B");
    // C and D both lack a usable summary; which of the two comes first is left open.
    EXPECT_FALSE(list->replayData[2].second.has_value()) << "replays without a summary come last";
    EXPECT_FALSE(list->replayData[3].second.has_value());
    EXPECT_TRUE(log.containsError("LOAD REPLAY ADDITIONAL DATA D failed"));
}
