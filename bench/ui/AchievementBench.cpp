// The achievement list and the statistics page on the real menu scene, software renderer at
// 1280 × 720: the first frame after the press that opens each (the tiles refreshed from the store
// and the frame drawn), every achievement with a count and some with a prize waiting.
#include "core/AchievementService.h"
#include "core/GameFlowData.h"
#include "support/BenchScene.h"
#include "ui/ScreenStack.h"
#include "ui/UIAchievement.h"
#include "ui/UIStat.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Arg 0: the achievement list; 1: the statistics page.
void BM_MenuScreenFirstFrame(benchmark::State& state) {
    wdbench::BenchScene scene;
    scene.openMenu(30);
    int64_t amount = 1;
    for (const GameAchievement& a : AchievementService::Pool()) a.setCurrentPlayingAmount(amount *= 7);
    ScreenStack* ui = ScreenStack::gInstance();
    for (auto _ : state) {
        if (state.range(0) == 0) ui->open(std::make_unique<AchievementScreen>());
        else ui->open(std::make_unique<StatsScreen>());
        scene.driver->step(1);
        state.PauseTiming();
        ui->back();
        scene.driver->step(30); // the hide tweens done
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuScreenFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
