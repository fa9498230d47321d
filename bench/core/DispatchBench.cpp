// Per-frame dispatch of Update to many components, beside a plain loop of virtual calls over the
// same objects.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Spinner : public wd::Component {
public:
    float angle = 0;
    void update() override { angle += 0.5f; }
};

constexpr int kComponents = 10000;

void BM_EngineUpdateDispatch(benchmark::State& state) {
    wd::Engine engine;
    for (int i = 0; i < kComponents; ++i) wd::GameObject::create("s")->addComponent<Spinner>();
    engine.scene().runPendingStarts();
    for (auto _ : state) engine.scene().dispatchUpdate();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineUpdateDispatch);

void BM_PlainVirtualLoop(benchmark::State& state) {
    wd::Engine engine;
    std::vector<wd::Component*> all;
    for (int i = 0; i < kComponents; ++i) all.push_back(wd::GameObject::create("s")->addComponent<Spinner>());
    for (auto _ : state) {
        for (wd::Component* c : all) c->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

// A whole frame with the same components (starts, update, one fixed step, late update, waits).
void BM_EngineWholeFrame(benchmark::State& state) {
    wd::Engine engine;
    for (int i = 0; i < kComponents; ++i) wd::GameObject::create("s")->addComponent<Spinner>();
    for (auto _ : state) engine.runFrame(0.02);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineWholeFrame);

} // namespace
