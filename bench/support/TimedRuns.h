#pragma once
// Headless runs through wreckdoll-sim's run player, timed as game time over wall time.
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "sim/RunSimulator.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace wdbench {

// The built-in catalogue, loaded once for all the runs of a benchmark program.
inline const content::Catalogue& catalogue() {
    static const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    return c;
}

// Plays `d` once per iteration and reports "x_realtime": seconds of game time simulated per
// second of wall-clock time.
inline void playTimed(benchmark::State& state, const sim::RunDescription& d) {
    double simulated = 0;
    for (auto _ : state) {
        nlohmann::json run = sim::playRun(d, catalogue());
        simulated += run["runSeconds"].get<double>();
        benchmark::DoNotOptimize(run);
    }
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

} // namespace wdbench
