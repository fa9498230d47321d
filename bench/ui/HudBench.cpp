// The run's HUD on the real gameplay scene (Double Stairs, the doll, every panel), software
// renderer at 1280 × 720:
// - opening the results panel (show(): coins, labels, board request, the count-up routine), CPU time;
// - a frame with the whole HUD up (every panel shown at once) against the same frame with the HUD's
//   root switched off, the engine's own work only (the renderer does not draw), side by side.
#include "hud/EndgameUIController.h"
#include "core/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "support/BenchScene.h"
#include "ui/GameplayScene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct HudScene : wdbench::BenchScene {
    HudScene() {
        scenes::buildGameplay();
        driver->step(3);
    }
    void showEveryPanel(bool on) {
        for (const char* name : {"ScorePanel", "SimulatingAnchor", "CountPanel", "RevivalPanel", "PausePanel", "EndgamePanel",
                                 "GroupBottomPropPlacing", "GroupBottomSimulating", "GroupReady"})
            if (wd::GameObject* o = wd::GameObject::find(name)) o->setActive(on);
    }
};

void BM_OpenResults(benchmark::State& state) {
    HudScene scene;
    auto* panel = wd::GameObject::find("EndgamePanel")->getComponent<EndgameUIController>();
    panel->gameObject().setActive(true);
    for (auto _ : state) panel->show(123456, 40000, 20000, 3000, 30000, 10000, 20456);
}
BENCHMARK(BM_OpenResults)->Unit(benchmark::kMicrosecond);

void BM_FrameWithHud(benchmark::State& state) {
    const bool hud = state.range(0) != 0;
    HudScene scene;
    scene.showEveryPanel(true);
    wd::GameObject::find("IngameUI")->setActive(hud);
    scene.renderer->enabled = false; // the engine's work only: the drawing is the renderer benchmark's
    for (auto _ : state) scene.driver->step(1);
    state.SetLabel(hud ? "every HUD panel up" : "HUD off");
}
BENCHMARK(BM_FrameWithHud)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// 0: HUD off; 1: the HUD as before launch; 2: every panel up at once.
void BM_FrameWithHudDrawn(benchmark::State& state) {
    const int64_t mode = state.range(0);
    HudScene scene;
    if (mode == 2) scene.showEveryPanel(true);
    wd::GameObject::find("IngameUI")->setActive(mode != 0);
    for (auto _ : state) scene.driver->step(1);
    state.SetLabel(mode == 0 ? "HUD off, drawn" : mode == 1 ? "HUD before launch, drawn" : "every HUD panel up, drawn");
}
BENCHMARK(BM_FrameWithHudDrawn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
