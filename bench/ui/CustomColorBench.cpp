// The colours page on the real menu scene, software renderer at 1280 × 720:
// - from the press that opens it to its first frame drawn (the page was built with the menu);
// - a new sky chosen and the frame that shows it: the menu's sky painted again behind the page.
#include "platform/core/GameObject.h"
#include "support/BenchScene.h"
#include "ui/ScreenStack.h"
#include "ui/UICustomColor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ColoursScene : wdbench::BenchScene {
    ColoursScene() { openMenu(30); }
    static UICustomColor& page() { return *ScreenStack::gInstance()->panelAs<UICustomColor>(CustomColorScreen::kPanel); }
};

void BM_CustomColorFirstFrame(benchmark::State& state) {
    ColoursScene scene;
    for (auto _ : state) {
        ScreenStack::gInstance()->open(std::make_unique<CustomColorScreen>());
        scene.driver->step(1);
        state.PauseTiming();
        ScreenStack::gInstance()->back();
        scene.driver->step(30); // the hide tweens done
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CustomColorFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CustomColorChooseSky(benchmark::State& state) {
    ColoursScene scene;
    ScreenStack::gInstance()->open(std::make_unique<CustomColorScreen>());
    scene.driver->step(30);
    bool forward = true;
    for (auto _ : state) {
        if (forward) ColoursScene::page().ClickNextBackground();
        else ColoursScene::page().ClickPrevBackground();
        forward = !forward;
        scene.driver->step(1);
    }
}
BENCHMARK(BM_CustomColorChooseSky)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
