// The real game, frame by frame, over a whole run: the first level with the bicycle launched at
// full power (doll, vehicle, hazards, particles, HUD) at 1280 × 720. Each frame is split in two:
// the game's own work (update, physics, effects, UI, and building the draw list) and the software
// renderer's drawing of that list. Median and 99th percentile of each over the run, in ms.
#include "core/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UISystem.h"
#include "support/TempDir.h"
#include "ui/GameplayScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_GameFrameTimeOverARun(benchmark::State& state) {
    std::vector<double> game, drawing;
    for (auto _ : state) {
        wdtest::TempDir dir;
        auto store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        {
            auto engine = std::make_unique<wd::Engine>();
            engine->emplaceSystem<wd::InputSystem>();
            auto& renderer = engine->emplaceSystem<wd::Renderer>();
            engine->emplaceSystem<wd::UISystem>(&renderer);
            renderer.createOffscreen(1280, 720);
            wd::HeadlessDriver driver(*engine, 1.0 / 60.0);
            scenes::buildGameplay();
            driver.step(30);
            GameController* gc = GameController::instance();
            if (!gc) {
                state.SkipWithError("no game controller");
                break;
            }
            gc->createVehicle(1);
            driver.step(10);
            gc->startSimulate(1.0f);
            std::vector<wd::DrawList::Batch> batches;
            wd::DrawList replay;
            // Ten seconds of the run: the launch, the crash, the results coming up.
            for (int frame = 0; frame < 600; ++frame) {
                renderer.enabled = false;
                const double t0 = cpuMs();
                driver.step(1);
                const double t1 = cpuMs();
                // The draw list is built and drawn, then drawn again alone: the difference is the building.
                renderer.enabled = true;
                batches.clear();
                renderer.drawList().setRecorder(&batches);
                renderer.render();
                renderer.drawList().setRecorder(nullptr);
                const double t2 = cpuMs();
                replay.begin(renderer.sdlRenderer());
                for (const auto& b : batches) {
                    replay.setClip(b.clip);
                    replay.setTexture(b.texture);
                    for (const SDL_Vertex& v : b.vertices)
                        replay.vertex({v.position.x, v.position.y}, v.color, {v.tex_coord.x, v.tex_coord.y});
                    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) replay.triangle(b.indices[i], b.indices[i + 1], b.indices[i + 2]);
                    replay.flush();
                }
                replay.end();
                const double t3 = cpuMs();
                const double draw = t3 - t2;
                drawing.push_back(draw);
                game.push_back((t1 - t0) + std::max(0.0, (t2 - t1) - draw));
            }
            if (gc->State() == GAMESTATE::PREGAME_READY || gc->State() == GAMESTATE::JUST_LOADED)
                state.SkipWithError("the run did not start");
        }
        wd::PreferenceStore::setCurrent(nullptr);
    }
    state.counters["game_median_ms"] = percentile(game, 0.5);
    state.counters["game_p99_ms"] = percentile(game, 0.99);
    state.counters["drawing_median_ms"] = percentile(drawing, 0.5);
    state.counters["drawing_p99_ms"] = percentile(drawing, 0.99);
}
BENCHMARK(BM_GameFrameTimeOverARun)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
