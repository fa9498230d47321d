// Resuming many routines that wait for the next frame, in one frame.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Host : public wd::Component {};

// Never finishes, so the number of waiting routines stays the same in every measured frame.
wd::Routine forever() {
    for (;;) co_await wd::nextFrame();
}

wd::Routine timed() {
    for (;;) co_await wd::seconds(0.0);
}

// The routine is a template argument, so both kinds of wait share the same setup and measured
// loop.
template <wd::Routine (*Make)()>
void resumeAll(benchmark::State& state) {
    wd::Engine engine;
    const int count = int(state.range(0));
    Host* host = wd::GameObject::create("host")->addComponent<Host>();
    for (int i = 0; i < count; ++i) host->startRoutine(Make());
    // Runs one frame outside the timing, so the first frame after starting the routines is not
    // counted.
    engine.runFrame(0.02);
    for (auto _ : state) engine.runFrame(0.02); // one frame: every routine resumes once
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ResumeNextFrameRoutines(benchmark::State& state) { resumeAll<forever>(state); }
void BM_ResumeTimedRoutines(benchmark::State& state) { resumeAll<timed>(state); }
BENCHMARK(BM_ResumeNextFrameRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResumeTimedRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
