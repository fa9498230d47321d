// Reading and writing a level of 20,000 objects (about 2 MB), typed record to bytes and back.
#include <benchmark/benchmark.h>

#include "editor/EditorMapFormat.h"
#include "nrbf/SampleGraphs.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace {

const EditorMap& bigLevel() {
    static EditorMap level = [] {
        EditorMap m = nrbftest::randomLevel(20000, 20000);
        m.image.assign(60000, 0x5a); // a preview of typical size
        return m;
    }();
    return level;
}

void WriteLevel(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = EditorMapFormat::write(bigLevel());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["file_bytes"] = double(bytes);
}

void ReadLevel(benchmark::State& state) {
    std::string file = EditorMapFormat::write(bigLevel());
    for (auto _ : state) {
        EditorMap m = EditorMapFormat::read(file);
        benchmark::DoNotOptimize(m.param.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void ReadGraphOnly(benchmark::State& state) {
    std::string file = EditorMapFormat::write(bigLevel());
    for (auto _ : state) {
        wd::nrbf::Graph g = wd::nrbf::read(file);
        benchmark::DoNotOptimize(g.nodes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void WriteGraphOnly(benchmark::State& state) {
    std::string file = EditorMapFormat::write(bigLevel());
    wd::nrbf::Graph g = wd::nrbf::read(file);
    for (auto _ : state) {
        std::string out = wd::nrbf::write(g);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

} // namespace

BENCHMARK(WriteLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGraphOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteGraphOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
