// A run recorded from its launch and played back on a rebuilt scene of the same run.
#include "core/DollPart.h"
#include "core/RunReplay.h"
#include "platform/core/SceneManager.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/DataFolder.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"
#include "GameFixture.h"

namespace {

using wdtest::GameFixture;

class RunReplayTest : public GameFixture {
protected:
    wd::Vec3 part(const char* name) { return doll()->findPart(name)->transform().position(); }
    // One moment of the live run: the recorder's time and where two body parts were, kept to
    // compare with playback.
    struct Seen {
        float time;
        wd::Vec3 hip, head;
    };
};

TEST_F(RunReplayTest, PlaybackOnARebuiltScenePutsTheDollWhereTheRunHadIt) {
    // Replays are saved to and read from the test's own directory, so this must be set before
    // anything is saved.
    wd::DataFolder::set(dir.path());
    play("Double Stairs");
    gc->startSimulate(1.0f);
    ReplayManager* recorder = gc->replayManager.get();
    ASSERT_TRUE(recorder && recorder->IsRecording);
    std::vector<Seen> seen;
    // Moments between keys as much as on them: every 7th frame of 60 per second against 30 keys.
    for (int i = 0; i < 10; ++i) {
        // Steps of 7, 8 and 9 frames give totals of 7, 15, 24, 31 and so on; with a key every
        // second frame, even totals fall on keys and odd ones between them.
        driver.step(7 + i % 3);
        seen.push_back({recorder->RecordTime(), part("Hip"), part("Head")});
    }
    ASSERT_GT(glm::length(seen.back().hip - seen.front().hip), 2.0f) << "the doll flew";
    gc->endGame();
    EXPECT_FALSE(recorder->IsRecording);
    std::shared_ptr<const Replay> replay = ReplaysData::Instance()->lastReplay;
    ASSERT_TRUE(replay);
    // A copy, because the controller that owns the original goes away with its scene.
    const DismountData run = *gc->lastDismount;

    // What the game saves, the file layer reads back strictly: the same bytes once more.
    ASSERT_TRUE(ReplayManager::SaveReplay("Stairs run", *replay, &run));
    std::optional<std::string> bytes = wd::AtomicFile::read(dir.file("Stairs run.rpl"));
    ASSERT_TRUE(bytes);
    // The container format is read on its own first, which separates a fault there from one in the
    // replay's content.
    EXPECT_NO_THROW(wd::nrbf::read(*bytes));
    Replay back = ReplayFormat::read(*bytes);
    EXPECT_EQ(ReplayFormat::write(back), *bytes);
    EXPECT_TRUE(back.sameContent(*replay));

    engine.scenes().registerScene("again", [] { content::buildGameplayScene(); });
    ASSERT_TRUE(engine.scenes().loadScene("again"));
    driver.step(2);
    gc = GameController::instance();
    ASSERT_NE(gc, nullptr);
    // The run's objects must exist before the replay is set, since playback binds recorded paths
    // to objects in the scene.
    RunReplay::rebuildRun(*gc, *ReplayManager::LoadReplayAdditionalData("Stairs run"));
    ReplayManager* player = gc->replayManager.get();
    player->SetReplay(std::make_shared<Replay>(std::move(back)));
    EXPECT_EQ(player->Player()->unboundPaths(), std::vector<std::string>{}) << "every recorded object is in the rebuilt scene";
    for (const Seen& s : seen) {
        player->SetReplayTime(s.time);
        driver.step(1);
        // The time is set again because the step may have moved the doll or the playback on; the
        // pose compared is then the one for s.time.
        player->SetReplayTime(s.time);
        EXPECT_LT(glm::length(part("Hip") - s.hip), 0.2f) << "hip at " << s.time;
        EXPECT_LT(glm::length(part("Head") - s.head), 0.2f) << "head at " << s.time;
    }
}

} // namespace
