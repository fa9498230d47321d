// The seasonal event panel on the real menu scene, software renderer at 1280 × 720, on a day of
// the shipped event: from the press that opens it to its first frame drawn (the panel was built
// with the menu; opening it fills its rows, prizes and bar from the store).
#include "progression/GameClock.h"
#include "progression/SeasonalEvent.h"
#include "support/BenchScene.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/ScreenStack.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_SeasonalEventFirstFrame(benchmark::State& state) {
    SimulatedClock clock({2027, 3, 2}, daysSinceEpoch({2027, 3, 2}) * 86400 + 12 * 3600);
    GameClock::setCurrent(&clock);
    {
        wdbench::BenchScene scene;
        scene.openMenu(30);
        for (auto _ : state) {
            ScreenStack::gInstance()->open(std::make_unique<SeasonalEventScreen>());
            scene.driver->step(1);
            state.PauseTiming();
            ScreenStack::gInstance()->back();
            scene.driver->step(30); // the hide tweens done
            state.ResumeTiming();
        }
    }
    GameClock::setCurrent(nullptr);
}
BENCHMARK(BM_SeasonalEventFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
