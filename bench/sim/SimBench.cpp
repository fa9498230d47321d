// Speed of headless runs through the run player of wreckdoll-sim: seconds of game time simulated
// per second of wall-clock time ("x_realtime").
#include "content/ContentPaths.h"
#include "sim/RunSimulator.h"

#include <benchmark/benchmark.h>

namespace {

const content::Catalogue& catalogue() {
    static const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    return c;
}

// A full 90 s run: rest does not end it, so it lasts until the time limit.
void full90sRun(benchmark::State& state, const std::string& level, double power, uint64_t seed) {
    sim::RunDescription d;
    d.level = level;
    d.power = power;
    d.seed = seed;
    d.endOnRest = false;
    double simulated = 0;
    for (auto _ : state) {
        nlohmann::json run = sim::playRun(d, catalogue());
        simulated += run["runSeconds"].get<double>();
        benchmark::DoNotOptimize(run);
    }
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

// Double Stairs: the doll tumbles down both flights.
void BM_DoubleStairsFull90sRun(benchmark::State& state) { full90sRun(state, "Double Stairs", double(state.range(0)) / 100.0, 7); }
// Power 0.5 (bones break) and 1.0 (limbs come off and fly about).
BENCHMARK(BM_DoubleStairsFull90sRun)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The busiest built-in level: Meteor Field keeps raining meteors on the doll and the ground.
void BM_BusiestLevelFull90sRun(benchmark::State& state) { full90sRun(state, "Meteor Field", 1.0, 3); }
BENCHMARK(BM_BusiestLevelFull90sRun)->Unit(benchmark::kMillisecond);

// A run as a player has it: launched, tumbling, at rest, the revival offer running out.
void BM_DoubleStairsRunToItsEnd(benchmark::State& state) {
    sim::RunDescription d;
    d.level = "Double Stairs";
    d.power = 0.5;
    d.seed = 7;
    double simulated = 0;
    for (auto _ : state) {
        nlohmann::json run = sim::playRun(d, catalogue());
        simulated += run["runSeconds"].get<double>();
        benchmark::DoNotOptimize(run);
    }
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DoubleStairsRunToItsEnd)->Unit(benchmark::kMillisecond);

// The heaviest vehicle (the bulldozer) at full power into the low wall of Wall Test, kept going
// until the 90 s limit.
void BM_BulldozerIntoTheWallFull90sRun(benchmark::State& state) {
    sim::RunDescription d;
    d.level = "Wall Test";
    d.vehicle = "Bulldozer";
    d.power = 1.0;
    d.seed = 3;
    d.endOnRest = false;
    double simulated = 0;
    for (auto _ : state) {
        nlohmann::json run = sim::playRun(d, catalogue());
        simulated += run["runSeconds"].get<double>();
        benchmark::DoNotOptimize(run);
    }
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BulldozerIntoTheWallFull90sRun)->Unit(benchmark::kMillisecond);

} // namespace
