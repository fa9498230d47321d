// Recording scene objects into curves and calls, and driving a scene along them again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "replay/IReplayCallTarget.h"
#include "replay/ReplayElement.h"
#include "replay/ReplayManager.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Moves its object along a known path of game time, so playback can be held against it.
struct Mover : wd::Component {
    // Both paths depend on game time alone, so a test can work out the expected pose for any
    // moment. x moves evenly at 3 units a second and can be reduced to its ends, while y follows a
    // sine and needs keys along the way.
    static wd::Vec3 at(double t) { return {float(3 * t), float(std::sin(t * 2)), 0}; }
    static float angle(double t) { return float(t * 170); } // turns past 180 degrees: the quaternion flips sign
    void update() override {
        transform().setLocalPosition(at(wd::Time::time()));
        transform().setLocalAngleZ(angle(wd::Time::time()));
    }
};

// Notes each played call as "method:parameter". std::get throws for any other kind of parameter,
// so events aimed at this object must carry a SharedString.
struct Target : wd::Component, IReplayCallTarget {
    std::vector<std::string> calls;
    bool PlayReplayCall(std::string_view method, const ReplayParameter& p) override {
        calls.push_back(std::string(method) + ":" + std::get<wd::SharedString>(p).str());
        return true;
    }
};

class ReplayRecording : public ::testing::Test {
protected:
    // The manager sits on Root and the recorded object is its child, which is why events and
    // curves name it simply "Mover".
    ReplayRecording() {
        root = wd::GameObject::create("Root");
        manager = root->addComponent<ReplayManager>();
        mover = wd::GameObject::create("Mover", &root->transform());
        mover->addComponent<ReplayElement2D>();
    }
    // Records the object while it follows Mover's path. The component is added only now, so the
    // object rests until then, and it is disabled before the recording stops because it would
    // otherwise overwrite the played pose on every later frame.
    std::optional<Replay> record(double seconds, float startTime = 0) {
        auto* m = mover->addComponent<Mover>();
        manager->StartRecord(nullptr, 30, startTime);
        runFor(seconds);
        m->setEnabled(false);
        return manager->StopRecord();
    }
    void runFor(double seconds) {
        const double until = wd::Time::time() + seconds;
        // Time advances in steps of 1/60 s, so 0.2 s should take 12 frames. The small tolerance
        // keeps a rounding error in the summed time from adding a 13th.
        driver.stepUntil([&] { return wd::Time::time() + 1e-9 >= until; });
    }
    // Declared before the driver that refers to it, so it is built first and destroyed last.
    wd::Engine engine;
    wd::HeadlessDriver driver{engine, 1.0 / 60.0};
    wd::LogCapture log;
    wd::GameObject* root = nullptr;
    wd::GameObject* mover = nullptr;
    ReplayManager* manager = nullptr;
};

// Returns the first curve with this property, whichever object it belongs to, which is enough
// while a single object is recorded. The reference points into the replay, which must outlive it.
// A missing curve throws, and a test uses that to show a property was left out.
const ReplayCurve& curve(const Replay& r, const char* property) {
    for (const auto& c : r.Curves)
        if (c && c->PropertyName == property) return *c;
    throw std::runtime_error(property);
}

TEST_F(ReplayRecording, KeysStartAtTheStartTimeOneFrameApartAndRestingValuesKeepOne) {
    std::optional<Replay> r = record(2.0, 2.0f);
    ASSERT_TRUE(r);
    EXPECT_TRUE(log.contains("START RECORD") && log.contains("STOP RECORD"));
    const ReplayCurve& y = curve(*r, "localPosition.y");
    ASSERT_GT(y.Keys.size(), 5u) << "a curving move keeps keys along its curve";
    EXPECT_FLOAT_EQ(y.Keys.front().Time, 2.0f);
    // Frames come twice as often as keys, at 60 against 30 a second, so a key written on every
    // frame would leave gaps of 1/60 s and fail here.
    for (size_t i = 1; i < y.Keys.size(); ++i) EXPECT_GE(y.Keys[i].Time - y.Keys[i - 1].Time, 1.0f / 30 - 1e-4f) << i;
    EXPECT_LE(curve(*r, "localPosition.x").Keys.size(), 3u) << "a move at an even speed keeps its ends";
    EXPECT_EQ(r->Curves.size(), 4u) << "position x, y, rotation z, w: the unchanged depth and scale are left out";
}

// A run in which nothing moves: each place and turn keeps one key, what the scene builds alike
// (depth, scale) is left out and playback leaves it be, and the replay still lasts the recording.
TEST_F(ReplayRecording, AStillSceneKeepsOneKeyACurveAndItsLength) {
    // The pose is set before recording and no Mover is added, so every sampled value stays
    // constant.
    mover->transform().setLocalPosition({1, 2, 0});
    mover->transform().setLocalScale({2, 3, 1});
    manager->StartRecord(nullptr, 30, 0);
    runFor(2.0);
    std::optional<Replay> r = manager->StopRecord();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Curves.size(), 4u);
    size_t keys = 0;
    for (const auto& c : r->Curves) keys += c->Keys.size();
    // Four curves with one key each make 4; the fifth key is the one that carries the length,
    // since single keys at the start would give a replay of no duration.
    EXPECT_EQ(keys, 5u) << "one key a curve and one held to the end";
    EXPECT_THROW(curve(*r, "localScale.x"), std::runtime_error);
    // Only the position is disturbed. Playback has to bring back 1 and 2 from the curves, while
    // the scale has no curve and must stay as the scene has it.
    mover->transform().setLocalPosition({50, 50, 0});
    manager->SetReplay(std::make_shared<Replay>(std::move(*r)));
    EXPECT_NEAR(manager->ReplayLength(), 2.0f, 0.05f);
    manager->SetReplayTime(1.0f);
    EXPECT_NEAR(mover->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(mover->transform().localPosition().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mover->transform().localScale().y, 3.0f);
}

TEST_F(ReplayRecording, MisuseIsWarnedAndIgnored) {
    manager->AddEvent("Mover", "Explode", std::monostate{});
    EXPECT_TRUE(log.contains("Cant add Mover method Explode. Record is not started"));
    EXPECT_FALSE(manager->StopRecord());
    manager->Play(true);
    EXPECT_TRUE(log.contains("Replay is not setted"));
    manager->StartRecord(nullptr, 30, 0);
    manager->StartRecord(nullptr, 30, 0);
    EXPECT_TRUE(log.contains("Record is already started"));
    // A replay is set first so that the refusal below comes from the running recording and not
    // from having nothing to play.
    manager->SetReplay(std::make_shared<Replay>());
    manager->Play(true);
    EXPECT_TRUE(log.contains("Can't play record during recording"));
    // The recording begun by the first StartRecord is still there to be stopped, so none of the
    // refused calls ended it.
    EXPECT_TRUE(manager->StopRecord());
}

TEST_F(ReplayRecording, PathsNameObjectsFromTheTopAndTellSameNamedSiblingsApart) {
    wd::GameObject* top = wd::GameObject::create("Top");
    wd::GameObject* child = wd::GameObject::create("Child", &top->transform());
    wd::GameObject* grand = wd::GameObject::create("Grand", &child->transform());
    // GetGameObjectPath leaves the topmost object out of the path unless it is the object asked
    // for. PathOf, tested below, works from the manager's root instead.
    EXPECT_EQ(ReplayManager::GetGameObjectPath(top->transform()), "Top");
    EXPECT_EQ(ReplayManager::GetGameObjectPath(child->transform()), "Child");
    EXPECT_EQ(ReplayManager::GetGameObjectPath(grand->transform()), "Child/Grand");

    struct Case {
        wd::GameObject* object;
        const char* path;
    };
    wd::GameObject* level = wd::GameObject::create("Level", &root->transform());
    wd::GameObject* crate0 = wd::GameObject::create("Crate", &level->transform());
    wd::GameObject::create("Saw", &level->transform());
    // The number counts only siblings of the same name, and the first goes without one. This crate
    // is Level's third child, after Crate and Saw, yet becomes "Crate#1".
    wd::GameObject* crate1 = wd::GameObject::create("Crate", &level->transform());
    wd::GameObject* crate2 = wd::GameObject::create("Crate", &level->transform());
    wd::GameObject* lid = wd::GameObject::create("Lid", &crate2->transform());
    // Each path is checked both ways, since playback finds objects by resolving what the recording
    // wrote. Root itself is the empty path, and objects outside it are named from their own top.
    for (const Case& c : {Case{crate0, "Level/Crate"}, Case{crate1, "Level/Crate#1"}, Case{crate2, "Level/Crate#2"},
                          Case{lid, "Level/Crate#2/Lid"}, Case{grand, "Top/Child/Grand"}, Case{top, "Top"}, Case{root, ""}}) {
        const std::string path = manager->PathOf(c.object->transform());
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(ReplayPlayer::resolve(root, path), c.object) << path;
    }
    // An index with no matching sibling gives null rather than falling back to another crate.
    EXPECT_EQ(ReplayPlayer::resolve(root, "Level/Crate#7"), nullptr);
}

TEST_F(ReplayRecording, PlaybackPutsTheObjectWhereItWasAndTurnsTheShortWay) {
    // Mover follows absolute game time while the replay counts from 0, so moment t of the replay
    // corresponds to start + t on the path.
    const double start = wd::Time::time();
    std::optional<Replay> r = record(3.0);
    ASSERT_TRUE(r);
    // Moves the object far away, so that only playback can put it back on its path.
    mover->transform().setLocalPosition({100, 100, 0});
    manager->SetReplay(std::make_shared<Replay>(std::move(*r)));
    EXPECT_NEAR(manager->ReplayLength(), 3.0f, 0.05f);
    for (int i = 0; i < 10; ++i) {
        // The moments run from 0.13 to 2.65 s and mostly fall between keys, so interpolation is
        // tested as well as the stored values. The angle passes 180 degrees within that range.
        const float t = 0.13f + 0.28f * float(i);
        manager->SetReplayTime(t);
        const wd::Vec3 want = Mover::at(start + t), got = mover->transform().localPosition();
        EXPECT_NEAR(got.x, want.x, 0.02f) << t;
        EXPECT_NEAR(got.y, want.y, 0.02f) << t;
        // Brings the difference into one turn, then the next line takes the shorter way round, so
        // 359.5 counts as 0.5 degrees. fmod keeps the sign of its first operand, and 720 is added
        // to keep that positive although the expected angle grows past a full turn.
        float turn = std::fmod(mover->transform().localAngleZ() - Mover::angle(start + t) + 720.0f, 360.0f);
        EXPECT_LT(std::min(turn, 360.0f - turn), 1.0f) << "angle at " << t;
    }
}

TEST_F(ReplayRecording, ARunOfMoreThanNinetySecondsRecordsAndPlaysToItsEnd) {
    const double start = wd::Time::time();
    std::optional<Replay> r = record(95.0);
    ASSERT_TRUE(r);
    manager->SetReplay(std::make_shared<Replay>(std::move(*r)));
    EXPECT_NEAR(manager->ReplayLength(), 95.0f, 0.05f);
    for (float t : {1.0f, 47.3f, 93.1f}) {
        manager->SetReplayTime(t);
        // At 3 units a second one key step of 1/30 s is 0.1 units, so the tolerance of 0.02 would
        // reveal a drift of even a single step late in the run.
        EXPECT_NEAR(mover->transform().localPosition().x, Mover::at(start + t).x, 0.02f) << t;
    }
}

TEST_F(ReplayRecording, PlayRestartsAfterTheEndResumesAfterAPauseAndRestsOnTheLastPose) {
    std::optional<Replay> r = record(1.0);
    manager->SetReplay(std::make_shared<Replay>(std::move(*r)));
    manager->Play(true);
    runFor(0.5);
    manager->Pause();
    const float paused = manager->ReplayTime();
    EXPECT_NEAR(paused, 0.5f, 0.05f);
    // False means carry on from the current time; true would start from the beginning.
    manager->Play(false);
    EXPECT_FLOAT_EQ(manager->ReplayTime(), paused) << "a pause resumes where it was";
    // About half a second is left, so running a full second goes past the end. The time must stop
    // at the length rather than run beyond it.
    runFor(1.0);
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_FLOAT_EQ(manager->ReplayTime(), manager->ReplayLength()) << "the last pose stays";
    manager->Play(false);
    EXPECT_FLOAT_EQ(manager->ReplayTime(), 0.0f) << "after the end, play starts over";
    manager->SetReplaySpeed(0.25f);
    // 0.4 s at a quarter of the speed moves the replay by 0.1 s. The speed is set after Play, so
    // it has to apply to a replay already running.
    runFor(0.4);
    EXPECT_NEAR(manager->ReplayTime(), 0.1f, 0.02f);
}

TEST_F(ReplayRecording, RecordedCallsFireOnceWhenPlayedThroughAndAMissingObjectIsWarned) {
    auto* target = mover->addComponent<Target>();
    manager->StartRecord(nullptr, 30, 0);
    runFor(0.2);
    manager->AddEvent("Mover", "Boom", wd::SharedString("a"));
    // An event is accepted without its object being looked up; the missing object matters only
    // when the call is played.
    manager->AddEvent("Gone", "Boom", wd::SharedString("b"));
    runFor(0.2);
    manager->AddEvent("Mover", "Boom", wd::SharedString("c"));
    runFor(0.2);
    manager->SetReplay(std::make_shared<Replay>(*manager->StopRecord()));
    // The calls lie at about 0.2 s for a and b and 0.4 s for c. Jumping to 0.3 passes the first
    // two, so playing on from there reaches c alone and gives no warning for "Gone".
    manager->SetReplayTime(0.3f);
    manager->Play(false);
    runFor(0.5);
    EXPECT_EQ(target->calls, std::vector<std::string>{"Boom:c"}) << "a jump fires none of the calls it passes";
    EXPECT_FALSE(log.contains("Can't find Gone"));
    // Starting from the beginning passes all three calls: a and c are added to the earlier c, and
    // b produces the warning.
    manager->Play(true);
    runFor(1.0);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Boom:c", "Boom:a", "Boom:c"}));
    EXPECT_TRUE(log.contains("Can't play event Boom. Can't find Gone"));
}

// A save with a summary has to store both files or change neither. Here the summary is what fails,
// so a replay already written over the old one would show up as lost content.
TEST(ReplaySaving, AFailedSaveLeavesTheEarlierReplayAsItWas) {
    wdtest::TempDir dir;
    wd::DataFolder::set(dir.path());
    wd::LogCapture log;
    Replay first;
    first.Events.push_back(ReplayEvent{1, "A", "First", std::monostate{}});
    ASSERT_TRUE(ReplayManager::SaveReplay("Take", first, nullptr));
    // The summary cannot be stored: a folder stands in its place.
    fs::create_directories(dir.file("Take.add/inside"));
    // Left empty so that it differs from the first replay, which holds one event; otherwise the
    // comparison below could not tell them apart.
    Replay second;
    DismountData summary;
    summary.DollName = "Doll";
    EXPECT_FALSE(ReplayManager::SaveReplay("Take", second, &summary));
    std::optional<Replay> back = ReplayManager::LoadReplay("Take");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->sameContent(first)) << "the earlier replay survives";
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".saving"), std::string::npos) << "no half-written file is left";
}

} // namespace
