// The menu scene on the software renderer at 1280 × 720 (into memory, as headless runs draw):
// - a whole frame of the main screen over the background crash, drawing included, and the same
//   frame without the screens;
// - the scene change menu → gameplay through the loader: from the level card's tap to the first
//   frame of the gameplay scene (the frames in between drawn too), wall time.
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Renderer.h"
#include "support/BenchScene.h"
#include "ui/ScreenStack.h"
#include "ui/LevelCard.h"
#include "ui/UISelectLevel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct MenuScene : wdbench::BenchScene {
    MenuScene() {
        openMenu(90); // the screen's tweens done, the crash launched and hanging in slow motion
    }
};

// Arg 1: the whole frame; 0: the same frame with the menu's screens switched off (the backdrop,
// the crash and the coin counter only).
void BM_MenuFrame(benchmark::State& state) {
    MenuScene scene;
    if (state.range(0) == 0) wd::GameObject::find("Screens")->setActive(false);
    scene.driver->step(2);
    for (auto _ : state) scene.driver->step(1);
}
BENCHMARK(BM_MenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuToGameplay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<MenuScene>();
        MenuScene& scene = *owned;
        ScreenStack* ui = ScreenStack::gInstance();
        ui->open(std::make_unique<LevelListScreen>());
        scene.driver->step(20);
        auto* list = ui->panelAs<UISelectLevel>(LevelListScreen::kPanel);
        LevelCard* card = list->cards.front().get();
        state.ResumeTiming();
        card->Click();
        // Until a frame of the gameplay scene has run.
        bool drawn = false;
        while (!drawn) {
            const bool inGameplay = scene.engine->scenes().activeScene() == scenes::kGameplay;
            scene.driver->step(1);
            drawn = inGameplay;
        }
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuToGameplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
