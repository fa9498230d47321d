// The replay scene on a headless engine: a run's replay played on a rebuilt scene of the run, the
// level it carries, and its controls.
#include "core/Doll.h"
#include "core/DollPart.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "editor/EditorModeData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"
#include "support/TempDir.h"
#include "ui/GameBoot.h"
#include "ui/GameScenes.h"
#include "ui/GameplayScene.h"
#include "ui/ReplayUIController.h"

#include <gtest/gtest.h>

namespace {

// Each test first simulates a launched run, then loads the replay scene and compares or steers
// what it plays. The run reaches the replay scene through the shared ReplaysData, so playRun has
// to come before openReplay. Time moves only when the driver steps, a sixtieth of a second per
// frame, which lets the tests work out expected replay times from frame counts.
class ReplaySceneTest : public ::testing::Test {
protected:
    ReplaySceneTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        engine = std::make_unique<wd::Engine>();
        input = &engine->emplaceSystem<wd::InputSystem>();
        driver = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        scenes::registerGameScenes(engine->scenes());
        engine->scenes().registerScene("elsewhere", [] {});
        scenes::ensureGameBooted();
    }
    // The engine goes down while the preference store is still current. The raw current pointer is
    // then cleared before the store member it points to is destroyed.
    ~ReplaySceneTest() override {
        engine.reset();
        wd::PreferenceStore::setCurrent(nullptr);
    }
    struct Seen {
        float time;
        wd::Vec3 hip;
    };
    // Looks the doll up afresh on each call, so the same helper reads the doll of the run and,
    // later, the one in the rebuilt replay scene.
    wd::Vec3 hip() { return GameController::instance()->currentDoll->findPart("Hip")->transform().position(); }
    // A launched run, seen at ten moments, then ended; what the replay scene gets to play.
    std::vector<Seen> playRun() {
        scenes::buildGameplay();
        driver->step(2);
        GameController* gc = GameController::instance();
        gc->startSimulate(1.0f);
        std::vector<Seen> seen;
        for (int i = 0; i < 10; ++i) {
            // Uneven gaps of 6, 7, 8 and 9 frames, 73 in all or about 1.2 s.
            driver->step(6 + i % 4);
            // Clock and position are taken between the same two frames, so seeking a replay to
            // this time should put the hip back here.
            seen.push_back({gc->replayManager->RecordTime(), hip()});
        }
        gc->endGame();
        ReplaysData::Instance()->watching =
            ReplaysData::Watch{ReplaysData::Instance()->lastReplay, gc->lastDismount, "", "elsewhere"};
        return seen;
    }
    // Returns null when the scene holds no controller after two frames, so callers assert on it
    // before use.
    ReplayUIController* openReplay() {
        EXPECT_TRUE(engine->scenes().loadScene(scenes::kReplay));
        driver->step(2);
        auto found = engine->scene().findObjectsOfType<ReplayUIController>();
        return found.empty() ? nullptr : found.front();
    }
    // Down for one frame and up for one, so repeated presses count separately. Each press
    // therefore costs two frames, during which an unpaused replay moves on.
    void press(wd::Key key) {
        input->pressKey(key);
        driver->step(1);
        input->releaseKey(key);
        driver->step(1);
    }

    // Declared first and so destroyed last, after the store whose file lies in this folder.
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    std::unique_ptr<wd::Engine> engine;
    wd::InputSystem* input = nullptr;
    std::unique_ptr<wd::HeadlessDriver> driver;
};

TEST_F(ReplaySceneTest, AnOnlineLevelsReplayCarriesItsLevelAndPlaysWithoutItsFile) {
    EditorModeData* editor = EditorModeData::Instance();
    GameFlowData* hub = GameFlowData::gInstance();
    auto map = std::make_shared<EditorMap>("Saw lane");
    for (int i = 0; i < 3; ++i) {
        EditorObjectParameter saw;
        saw.id = 2;
        saw.objectName = "SAW";
        saw.pos = {8.0f + 6.0f * float(i), -2};
        saw.scale = {1, 1, 1};
        map->param.emplace_back(saw);
    }
    editor->currentOnlineEditorLevel = map;
    hub->currentPlayMode = PlayMode::OnlineLevel;
    const std::vector<Seen> seen = playRun();
    ASSERT_FALSE(ReplaysData::Instance()->watching->run->LevelName) << "a custom level has no name of its own";
    // Guards the comparison below: a doll that hardly moved would stay within its 0.2 tolerance
    // even if the replay did nothing.
    ASSERT_GT(glm::length(seen.back().hip - seen.front().hip), 2.0f) << "the doll flew";

    // The downloaded level is gone; the player has moved on to a built-in level.
    editor->currentOnlineEditorLevel.reset();
    // Neither the level nor the mode of the run is left in the shared data, so the saws can only
    // come from what the replay carries.
    hub->currentPlayMode = PlayMode::Normal;
    ReplayUIController* ui = openReplay();
    ASSERT_NE(ui, nullptr);
    ReplayManager* manager = ui->Manager();
    ASSERT_TRUE(manager && manager->Player());
    // No unbound path means that everything the replay animates was found in the rebuilt scene.
    EXPECT_EQ(manager->Player()->unboundPaths(), std::vector<std::string>{});
    // Pauses playback, which starts by itself; otherwise the frame stepped after each seek would
    // carry the doll past the sampled time.
    ui->TogglePlay();
    for (const Seen& s : seen) {
        manager->SetReplayTime(s.time);
        driver->step(1);
        EXPECT_LT(glm::length(hip() - s.hip), 0.2f) << "hip at " << s.time;
    }
    ASSERT_TRUE(engine->scenes().loadScene("elsewhere"));
    EXPECT_EQ(hub->currentPlayMode, PlayMode::Normal) << "the player's own choice comes back";
    EXPECT_EQ(editor->currentOnlineEditorLevel, nullptr);
}

TEST_F(ReplaySceneTest, KeysPlayPauseStepChangeSpeedAndFreeTheCamera) {
    playRun();
    ReplayUIController* ui = openReplay();
    ASSERT_NE(ui, nullptr);
    ReplayManager* manager = ui->Manager();
    EXPECT_TRUE(manager->IsPlaying());
    EXPECT_FLOAT_EQ(ui->Speed(), 1.0f);

    press(wd::Key::Space);
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_EQ(wd::Time::timeScale(), 0.0f) << "paused, effects stand still too";
    const float at = manager->ReplayTime();
    press(wd::Key::Right);
    EXPECT_NEAR(manager->ReplayTime(), at + ReplayUIController::kFrame, 1e-4f);
    press(wd::Key::Left);
    press(wd::Key::Left);
    // One step right and two left end one frame before the start. This holds only because the
    // replay is paused while the presses use up frames.
    EXPECT_NEAR(manager->ReplayTime(), at - ReplayUIController::kFrame, 1e-4f);

    struct Case {
        wd::Key key;
        int presses;
        float speed;
    };
    // The speed carries over from case to case: 1 falls to 0.25 in two presses, stops at 0.125
    // however often Down follows, is back at 1 after three Ups and stops at 4.
    for (const Case& c : {Case{wd::Key::Down, 2, 0.25f}, Case{wd::Key::Down, 5, 0.125f}, Case{wd::Key::Up, 3, 1.0f},
                          Case{wd::Key::Up, 9, 4.0f}}) {
        for (int i = 0; i < c.presses; ++i) press(c.key);
        EXPECT_FLOAT_EQ(ui->Speed(), c.speed);
    }
    press(wd::Key::Space);
    EXPECT_EQ(wd::Time::timeScale(), 4.0f) << "the game's clock runs at the replay's speed";
    const float from = manager->ReplayTime();
    driver->step(6); // 0.1 s
    // 0.1 s at four times the speed is 0.4 s of replay. The tolerance is a little over one frame,
    // which is worth 0.067 s here.
    EXPECT_NEAR(manager->ReplayTime() - from, 0.4f, 0.08f);

    press(wd::Key::C);
    EXPECT_TRUE(ui->FreeCamera());
    wd::Transform& camera = wd::GameObject::find("Main Camera")->transform();
    const wd::Vec3 before = camera.position();
    // Held over ten frames instead of using press, which would let go after one.
    input->pressKey(wd::Key::D);
    driver->step(10);
    input->releaseKey(wd::Key::D);
    EXPECT_GT(camera.position().x, before.x + 0.5f) << "the free camera pans where the player sends it";
    press(wd::Key::R);
    // Not exactly zero, since the two frames of the press may already have played up to 0.13 s at
    // this speed.
    EXPECT_LT(manager->ReplayTime(), 0.2f);
}

} // namespace
