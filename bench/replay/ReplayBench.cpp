// Recording and playing a run's replay on the busiest built-in level (Demolition Yard with the doll
// on the Bulldozer, launched at full power): one sample of every element, one playback frame, a
// seek anywhere in 90 s, and the size and save of the run's first 30 s. The run is held open past
// the doll's rest so the recording lasts 90 s.
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/RunReplay.h"
#include "platform/base/DataFolder.h"
#include "platform/core/GameObject.h"
#include "replay/BaseReplayElement.h"
#include "replay/ReplayClip.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"
#include "ui/GameScenes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace {

// The game's scenes on a headless engine without drawing: what is measured is the replay's own work.
constexpr float kPower = 1.0f;

struct RecordedRun {
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    std::unique_ptr<wd::Engine> engine;
    std::unique_ptr<wd::HeadlessDriver> driver;
    GameController* gc = nullptr;

    // The busiest level's run, launched and recorded for `seconds` of game time.
    explicit RecordedRun(double seconds) {
        wd::PreferenceStore::setCurrent(store.get());
        engine = std::make_unique<wd::Engine>();
        engine->emplaceSystem<wd::InputSystem>();
        driver = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        scenes::registerGameScenes(engine->scenes());
        setenv("WRECKDOLL_LEVEL", "Demolition Yard", 1);
        engine->scenes().loadScene(scenes::kFirstScene);
        engine->scenes().loadScene(scenes::kGameplay);
        driver->step(2);
        unsetenv("WRECKDOLL_LEVEL");
        gc = GameController::instance();
        auto bulldozer = GameFlowData::GetPrefab("Bulldozer", GameFlowData::gInstance()->vehiclePoolPrefab);
        gc->startNewGame(0, bulldozer ? bulldozer->id : -1, -1);
        driver->step(2);
        gc->startSimulate(kPower);
        // The rest's count-down never runs: the run stays open until the game's 90 s end it.
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            gc->stopCountEndgame();
            gc->counting = true;
            driver->step(1);
        }
    }
    ~RecordedRun() {
        driver.reset();
        engine.reset();
        wd::PreferenceStore::setCurrent(nullptr);
    }
    ReplayManager& recorder() { return *gc->replayManager; }
    std::vector<BaseReplayElement*> elements() {
        std::vector<BaseReplayElement*> all = gc->gameObject().getComponentsInChildren<BaseReplayElement>(true);
        if (wd::GameObject* camera = wd::GameObject::find("Main Camera"))
            for (BaseReplayElement* e : camera->getComponents<BaseReplayElement>()) all.push_back(e);
        return all;
    }
    std::shared_ptr<const Replay> stop() {
        // A run that ended by itself (the doll out of the level) has stopped its recording already.
        auto replay = RunReplay::stopRecording(*gc);
        if (!replay) replay = ReplaysData::Instance()->lastReplay;
        RunReplay::stillPhysics(gc->gameObject());
        return replay;
    }
};

size_t keyCount(const Replay& r) {
    size_t n = 0;
    for (const auto& c : r.Curves) n += c ? c->Keys.size() : 0;
    return n;
}

// One run for the whole process (a benchmark's function is called several times, and one engine
// lives at a time): 90 s recorded.
RecordedRun& theRun() {
    static RecordedRun run(90.0);
    return run;
}
std::shared_ptr<const Replay> theReplay() {
    static std::shared_ptr<const Replay> replay = theRun().stop();
    return replay;
}

// The first `seconds` of a replay, as a recording stopped then would have it.
Replay firstSeconds(const Replay& whole, float seconds) {
    Replay cut = whole;
    ReplayClip clip(whole);
    for (size_t i = 0; i < clip.curveCount(); ++i) {
        std::vector<ReplayKey>& keys = cut.Curves[clip.sourceIndex(i)]->Keys;
        const bool longer = keys.back().Time > seconds;
        std::erase_if(keys, [&](const ReplayKey& k) { return k.Time > seconds; });
        if (longer) keys.push_back({seconds, clip.evaluate(i, seconds)});
    }
    std::erase_if(cut.Events, [&](const auto& e) { return e && e->Time > seconds; });
    return cut;
}

void BM_RecordOneSampleOfTheBusiestLevel(benchmark::State& state) {
    RecordedRun& run = theRun();
    std::vector<BaseReplayElement*> elements = run.elements();
    // The samples taken here are not the run's: its curves are put back afterwards.
    std::vector<std::vector<ReplayCurve>> kept;
    size_t curves = 0;
    for (BaseReplayElement* e : elements) {
        kept.push_back(e->GetCurves());
        curves += e->GetCurves().size();
    }
    float t = 90;
    for (auto _ : state) {
        for (BaseReplayElement* e : elements) e->AddKey(t);
        t += 1.0f / 30;
    }
    for (size_t i = 0; i < elements.size(); ++i) elements[i]->GetCurves() = kept[i];
    state.counters["elements"] = double(elements.size());
    state.counters["curves"] = double(curves);
}
BENCHMARK(BM_RecordOneSampleOfTheBusiestLevel)->Unit(benchmark::kMicrosecond);

// One playback frame (every curve evaluated and written) and a seek to a random moment, on the
// run's own scene, for its 90 s recording.
void playback(benchmark::State& state, bool seekAnywhere) {
    std::shared_ptr<const Replay> replay = theReplay();
    ReplayManager& manager = theRun().recorder();
    if (manager.Replay != replay) manager.SetReplay(replay);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(0, manager.ReplayLength());
    float t = 0;
    for (auto _ : state) {
        t = seekAnywhere ? anywhere(random) : std::fmod(t + 1.0f / 60, manager.ReplayLength());
        manager.SetReplayTime(t);
    }
    state.counters["length_s"] = manager.ReplayLength();
    state.counters["curves"] = double(replay->Curves.size());
    state.counters["keys"] = double(keyCount(*replay));
}
void BM_PlaybackFrameOf90sOnTheBusiestLevel(benchmark::State& state) { playback(state, false); }
void BM_SeekAnywhereIn90sOnTheBusiestLevel(benchmark::State& state) { playback(state, true); }
BENCHMARK(BM_PlaybackFrameOf90sOnTheBusiestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekAnywhereIn90sOnTheBusiestLevel)->Unit(benchmark::kMicrosecond);

// The worst case of a seek: every curve of the busiest level moving through all 90 s (30 keys a
// second, none left out), which no run comes near.
void BM_SeekAnywhereIn90sEveryCurveMoving(benchmark::State& state) {
    auto dense = std::make_shared<Replay>(*theReplay());
    std::mt19937 random(3);
    std::normal_distribution<float> step(0, 0.05f);
    for (auto& c : dense->Curves) {
        if (!c || c->Keys.empty()) continue;
        float v = c->Keys.front().Value;
        c->Keys.clear();
        for (int k = 0; k < 90 * 30; ++k) c->Keys.push_back({float(k) / 30, v += step(random)});
    }
    ReplayManager& manager = theRun().recorder();
    manager.SetReplay(dense);
    std::uniform_real_distribution<float> anywhere(0, manager.ReplayLength());
    for (auto _ : state) manager.SetReplayTime(anywhere(random));
    state.counters["keys"] = double(keyCount(*dense));
    manager.SetReplay(theReplay());
}
BENCHMARK(BM_SeekAnywhereIn90sEveryCurveMoving)->Unit(benchmark::kMillisecond);

void BM_SaveA30sRunOfTheBusiestLevel(benchmark::State& state) {
    static const Replay replay = firstSeconds(*theReplay(), 30);
    RecordedRun& run = theRun();
    wd::DataFolder::set(run.dir.path());
    const DismountData summary = run.gc->lastDismount.value_or(DismountData{});
    for (auto _ : state)
        if (!ReplayManager::SaveReplay("Busiest", replay, &summary)) state.SkipWithError("the save failed");
    state.counters["rpl_bytes"] = double(std::filesystem::file_size(run.dir.file("Busiest.rpl")));
    state.counters["keys"] = double(keyCount(replay));
}
BENCHMARK(BM_SaveA30sRunOfTheBusiestLevel)->Unit(benchmark::kMillisecond);

} // namespace
