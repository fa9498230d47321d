// The seasonal event panel on the real menu scene, software renderer at 1280 × 720, on a day of
// the shipped event: from the press that opens it to its first frame drawn (the panel was built
// with the menu; opening it fills its rows, prizes and bar from the store), with the prizes'
// pictures kept from an earlier opening and drawn afresh.
#include "progression/GameClock.h"
#include "progression/SeasonalEvent.h"
#include "shop/ItemPictures.h"
#include "support/BenchScene.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/ScreenStack.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// `drawPrizes`: the prizes' pictures are drawn afresh each time, as at the game's first opening.
void openPanel(benchmark::State& state, bool drawPrizes) {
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
            if (drawPrizes) ItemPictures::clear();
            state.ResumeTiming();
        }
    }
    GameClock::setCurrent(nullptr);
}
void BM_SeasonalEventFirstFrame(benchmark::State& state) { openPanel(state, false); }
void BM_SeasonalEventFirstOpening(benchmark::State& state) { openPanel(state, true); }
BENCHMARK(BM_SeasonalEventFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeasonalEventFirstOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
