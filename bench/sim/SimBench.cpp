// Speed of headless runs through the run player of wreckdoll-sim: seconds of game time simulated
// per second of wall-clock time ("x_realtime").
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "support/TimedRuns.h"

#include <benchmark/benchmark.h>

namespace {

// A full 90 s run: rest does not end it, so it lasts until the time limit.
void full90sRun(benchmark::State& state, const std::string& level, double power, uint64_t seed) {
    sim::RunDescription d;
    d.level = level;
    d.power = power;
    d.seed = seed;
    d.endOnRest = false;
    wdbench::playTimed(state, d);
}

// Double Stairs: the doll tumbles down both flights.
void BM_DoubleStairsFull90sRun(benchmark::State& state) { full90sRun(state, "Double Stairs", double(state.range(0)) / 100.0, 7); }
// Power 0.5 (bones break) and 1.0 (limbs come off and fly about).
BENCHMARK(BM_DoubleStairsFull90sRun)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// Every built-in level's full-power example (the ones the tests play), kept going until the 90 s
// limit, in the catalogue's order.
const char* const kFullPowerExamples[] = {
    "double-stairs-brutal",        "brick-ramp-full-power",      "saw-corridor-full-power",    "cannon-range-full-power",
    "piston-pit-full-power",       "meteor-field-full-power",    "turret-gauntlet-full-power", "bouncer-park-full-power",
    "steam-vent-shaft-full-power", "long-downhill-full-power",   "fan-tunnel-full-power",      "demolition-yard-full-power",
    "pinball-table-full-power",    "press-works-full-power",     "rooftop-run-full-power",     "bowling-alley-full-power",
    "building-site-full-power",    "mine-cart-track-full-power", "steam-factory-full-power",   "piston-spiral-full-power",
};

void exampleFull90sRun(benchmark::State& state, const std::string& example) {
    sim::RunDescription d =
        sim::RunDescription::fromJson(content::readJsonFile(content::assetsDir() + "/../examples/runs/" + example + ".json"));
    d.endOnRest = false;
    state.SetLabel(d.level + (d.vehicle.empty() ? "" : " on the " + d.vehicle));
    wdbench::playTimed(state, d);
}

void BM_BuiltInLevelFull90sRun(benchmark::State& state) { exampleFull90sRun(state, kFullPowerExamples[state.range(0)]); }
BENCHMARK(BM_BuiltInLevelFull90sRun)->DenseRange(0, 19)->Unit(benchmark::kMillisecond);

// The busiest of them (the costliest in BM_BuiltInLevelFull90sRun, measured, not guessed):
// Demolition Yard, the bulldozer crashing into the first TNT stack, the blasts scattering the yard.
void BM_BusiestLevelFull90sRun(benchmark::State& state) { exampleFull90sRun(state, "demolition-yard-full-power"); }
BENCHMARK(BM_BusiestLevelFull90sRun)->Unit(benchmark::kMillisecond);

// A run as a player has it: launched, tumbling, at rest, the revival offer running out.
void BM_DoubleStairsRunToItsEnd(benchmark::State& state) {
    sim::RunDescription d;
    d.level = "Double Stairs";
    d.power = 0.5;
    d.seed = 7;
    wdbench::playTimed(state, d);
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
    wdbench::playTimed(state, d);
}
BENCHMARK(BM_BulldozerIntoTheWallFull90sRun)->Unit(benchmark::kMillisecond);

} // namespace
