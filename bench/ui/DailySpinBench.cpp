// The daily reward and the spin wheel on the real menu scene, software renderer at 1280 × 720:
// - each screen's first frame after the press that opens it (opening and one whole frame, drawn);
// - a frame of the wheel turning: the screen's own work (the wheel's step, its prizes kept
//   upright, the labels), and the whole frame with drawing.
#include "platform/store/PreferenceStore.h"
#include "progression/GameClock.h"
#include "progression/DailyReward.h"
#include "support/BenchScene.h"
#include "ui/ScreenStack.h"
#include "ui/UIDailyReward.h"
#include "ui/UISpin.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct MainScreenScene : wdbench::BenchScene {
    MainScreenScene() {
        // Today's gift collected: the menu opens on its main screen.
        wd::Prefs::setString("DailyReward", DailyReward::format(GameClock::current().today(), 0));
        openMenu(30);
    }
    static ScreenStack& ui() { return *ScreenStack::gInstance(); }
};

template <class S>
void firstFrame(benchmark::State& state) {
    MainScreenScene scene;
    for (auto _ : state) {
        MainScreenScene::ui().open(std::make_unique<S>());
        scene.driver->step(1);
        state.PauseTiming();
        MainScreenScene::ui().back();
        scene.driver->step(20);
        state.ResumeTiming();
    }
}

void BM_DailyRewardFirstFrame(benchmark::State& state) { firstFrame<DailyRewardScreen>(state); }
BENCHMARK(BM_DailyRewardFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_SpinFirstFrame(benchmark::State& state) { firstFrame<SpinScreen>(state); }
BENCHMARK(BM_SpinFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Arg 0: the spin screen's own work in a frame of the turning wheel; 1: the whole frame, drawn.
void BM_SpinWheelTurningFrame(benchmark::State& state) {
    MainScreenScene scene;
    MainScreenScene::ui().open(std::make_unique<SpinScreen>());
    scene.driver->step(20);
    UISpin& spin = *MainScreenScene::ui().panelAs<UISpin>(SpinScreen::kPanel);
    for (auto _ : state) {
        if (!spin.wheel.spinning) {
            state.PauseTiming();
            spin.HidePanelPrize();
            spin.wheel.StartSpin();
            state.ResumeTiming();
        }
        if (state.range(0) == 0) spin.update();
        else scene.driver->step(1);
    }
}
BENCHMARK(BM_SpinWheelTurningFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
