// The real game, frame by frame, over a whole run: the busiest built-in level (the one with the
// most physics bodies once built) and the test ground of thirty hazards, each with the bicycle,
// and Demolition Yard with the Bulldozer, launched at full power (doll, vehicle, hazards, particles, HUD) at 1280 × 720, from the
// launch until the results have counted up. Each frame is split in two: the game's own work (update, physics, effects, UI, and
// building the draw list, with whatever pictures and text that takes) and the software renderer's drawing of that list. Median
// and 99th percentile of each over the run, in ms.
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/TestLevels.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "support/BenchScene.h"
#include "ui/GameBoot.h"
#include "ui/GameplayScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFramesAfterResults = 120; // the results panel comes up and counts its numbers
constexpr int kMostFrames = 60 * 60;     // a run that never ends is cut off after a minute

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

// The gameplay scene of one level in a fresh engine with an offscreen 1280 × 720 renderer.
struct GameplayRun : wdbench::BenchScene {
    explicit GameplayRun(const std::shared_ptr<LevelTemplate>& level) {
        scenes::ensureGameBooted();
        GameFlowData::gInstance()->levelPrefab = level;
        GameFlowData::gInstance()->currentPlayMode = PlayMode::Normal;
        scenes::buildGameplay();
        driver->step(30); // the level is built, the doll stands
    }
    size_t bodies() const { return wd::PhysicsWorld::current() ? wd::PhysicsWorld::current()->bodyCount() : 0; }
};

// The built-in level with the most physics bodies once built (hazards, bricks, crates, the ground).
std::shared_ptr<LevelTemplate> busiestLevel(size_t& bodies) {
    std::shared_ptr<LevelTemplate> busiest;
    bodies = 0;
    for (const auto& level : scenes::gameCatalogue().levels) {
        GameplayRun run(level);
        if (run.bodies() > bodies || !busiest) {
            busiest = level;
            bodies = run.bodies();
        }
    }
    return busiest;
}

// The id of the vehicle named so in the catalogue, or -1.
int vehicleNamed(const std::string& name) {
    const auto& vehicles = scenes::gameCatalogue().vehicles;
    for (size_t i = 0; i < vehicles.size(); ++i)
        if (vehicles[i]->itemName == name) return int(i);
    return -1;
}

// Arg 0: the built-in level with the most bodies, on the bicycle; 1: the test ground of thirty
// hazards of every kind, on the bicycle; 2: Demolition Yard on the Bulldozer, the costliest
// headless run (bench_sim's busiest level), whose blasts scatter the yard.
void BM_GameFrameTimeOverARun(benchmark::State& state) {
    size_t bodies = 0;
    std::shared_ptr<LevelTemplate> level;
    int vehicle = 1; // the bicycle
    if (state.range(0) == 0) {
        level = busiestLevel(bodies);
    } else if (state.range(0) == 2) {
        {
            wdbench::BenchScene boot;
            scenes::ensureGameBooted();
            level = scenes::gameCatalogue().level("Demolition Yard");
            vehicle = vehicleNamed("Bulldozer");
        }
        if (level) bodies = GameplayRun(level).bodies();
    } else {
        {
            wdbench::BenchScene boot; // the catalogue the test ground's props come from
            scenes::ensureGameBooted();
            level = content::loadTestLevel(content::assetsDir(), "thirty");
        }
        if (level) bodies = GameplayRun(level).bodies();
    }
    if (!level || vehicle < 0) {
        state.SkipWithError("no level or vehicle");
        return;
    }
    std::vector<double> game, drawing;
    int frames = 0;
    bool reachedResults = false;
    for (auto _ : state) {
        GameplayRun run(level);
        GameController* gc = GameController::instance();
        if (!gc) {
            state.SkipWithError("no game controller");
            break;
        }
        gc->createVehicle(vehicle);
        run.driver->step(10);
        gc->startSimulate(1.0f);
        wd::Renderer& renderer = *run.renderer;
        std::vector<wd::DrawList::Batch> batches;
        wd::DrawList replay;
        int afterResults = -1;
        for (frames = 0; frames < kMostFrames && afterResults < kFramesAfterResults; ++frames) {
            renderer.enabled = false;
            const double t0 = cpuMs();
            run.driver->step(1);
            // The draw list is built (the batches recorded, not drawn), then drawn alone.
            renderer.enabled = true;
            batches.clear();
            renderer.drawList().setRecorder(&batches, false);
            renderer.render();
            renderer.drawList().setRecorder(nullptr);
            const double t1 = cpuMs();
            replay.begin(renderer.sdlRenderer());
            for (const auto& b : batches) {
                replay.setClip(b.clip);
                replay.setTexture(b.texture);
                for (const SDL_Vertex& v : b.vertices)
                    replay.vertex({v.position.x, v.position.y}, v.color, {v.tex_coord.x, v.tex_coord.y});
                for (size_t i = 0; i + 2 < b.indices.size(); i += 3)
                    replay.triangle(b.indices[i], b.indices[i + 1], b.indices[i + 2]);
                replay.flush();
            }
            replay.end();
            const double t2 = cpuMs();
            game.push_back(t1 - t0);
            drawing.push_back(t2 - t1);
            if (afterResults >= 0) ++afterResults;
            else if (gc->State() == GAMESTATE::POSTGAME) afterResults = 0;
        }
        reachedResults = afterResults >= 0;
        if (gc->State() == GAMESTATE::PREGAME_READY || gc->State() == GAMESTATE::JUST_LOADED)
            state.SkipWithError("the run did not start");
    }
    state.SetLabel(level->levelName + (reachedResults ? "" : " (no results within a minute)"));
    state.counters["bodies"] = double(bodies);
    state.counters["frames"] = double(frames);
    state.counters["game_median_ms"] = percentile(game, 0.5);
    state.counters["game_p99_ms"] = percentile(game, 0.99);
    state.counters["game_max_ms"] = percentile(game, 1.0);
    state.counters["drawing_median_ms"] = percentile(drawing, 0.5);
    state.counters["drawing_p99_ms"] = percentile(drawing, 0.99);
}
BENCHMARK(BM_GameFrameTimeOverARun)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
