// Reading and writing a level of 20,000 objects (about 2 MB), typed record to bytes and back.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "editor/EditorMapFormat.h"
#include "editor/GameLibrary.h"
#include "platform/nrbf/SampleGraphs.h"
#include "platform/nrbf/StreamBytes.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Bytes of fresh memory the process touched per call: a call that reuses its buffers touches no
// more than the file it makes.
void countFaults(benchmark::State& state, long before) {
    state.counters["fresh_bytes_per_call"] = double(minorFaults() - before) * 4096.0 / double(state.iterations());
}

// The process's peak resident memory above what it held when `resetPeak` was called.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}
long resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak resident size
    return statusKb("VmRSS:");
}

const EditorMap& bigLevel() {
    static EditorMap level = [] {
        EditorMap m = nrbftest::randomLevel(20000, 20000);
        m.image->assign(60000, 0x5a); // a preview of typical size
        return m;
    }();
    return level;
}

void WriteLevel(benchmark::State& state) {
    size_t bytes = 0;
    EditorMapFormat::write(bigLevel()); // buffers sized once
    long faults = minorFaults();
    for (auto _ : state) {
        std::string out = EditorMapFormat::write(bigLevel());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    countFaults(state, faults);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["file_bytes"] = double(bytes);
}

void ReadLevel(benchmark::State& state) {
    std::string file = EditorMapFormat::write(bigLevel());
    EditorMapFormat::read(file);
    long faults = minorFaults();
    for (auto _ : state) {
        EditorMap m = EditorMapFormat::read(file);
        benchmark::DoNotOptimize(m.param.data());
    }
    countFaults(state, faults);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void ReadGraphOnly(benchmark::State& state) {
    std::string file = EditorMapFormat::write(bigLevel());
    wd::nrbf::StreamReader reader; // the game's reading keeps its buffers like this
    reader.read(file, {}, &gameClassLayouts());
    long faults = minorFaults();
    for (auto _ : state) {
        const wd::nrbf::Graph& g = reader.read(file, {}, &gameClassLayouts());
        benchmark::DoNotOptimize(g.nodes.data());
    }
    countFaults(state, faults);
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

// The hostile files: a level of a million references to one object with a 4 KB name; a summary of a
// million references to one 4 KB name; a level of 200,000 objects naming one 1 KB text; object
// arrays made of runs of nulls (8.4 MB of runs of 255, 67 MB of single nulls); a replay referring
// 100,000 times to one curve of 10,000 keys (refused). Each reports its time and the peak of
// resident memory above the process's before, against 100 MB + 20 × the file.
std::string hostile(int which) {
    using namespace wd::nrbf;
    switch (which) {
    case 0:
    case 1: {
        if (which == 1) {
            DismountData d;
            d.PropNames.assign(1000000, std::string(4096, 'P'));
            return DismountDataFormat::write(d);
        }
        EditorMap m("Hostile");
        EditorObjectParameter p;
        p.objectName = std::string(4096, 'N');
        m.param.push_back(p);
        Graph g = EditorMapFormat::toGraph(m);
        auto member = [&](uint32_t node, const char* name) -> Value& {
            return g.values[g.nodes[node].first + uint32_t(g.classOf(node).memberIndex(name))];
        };
        uint32_t list = member(g.root, "param").node;
        uint32_t items = member(list, "_items").node;
        Value object = g.items(items)[0];
        Node& n = g.nodes[items];
        n.first = uint32_t(g.values.size());
        n.count = n.bytes = 1000000;
        g.arrays[n.info].lengths = {1000000};
        g.values.insert(g.values.end(), 1000000, object);
        member(list, "_size") = Value::ofInt32(1000000);
        return write(g);
    }
    case 2: {
        EditorMap m("Crowd");
        EditorObjectParameter p;
        p.objectName = std::string(1024, 'K');
        m.param.assign(200000, p);
        return EditorMapFormat::write(m);
    }
    case 3:
    case 4: {
        nrbftest::StreamBytes s;
        size_t records = which == 3 ? 4200000 : 67000000;
        s.header(1).u8(16).i32(1).i32(int32_t(which == 3 ? records * 255 : records));
        for (size_t i = 0; i < records; ++i) which == 3 ? s.nulls256(255) : s.null();
        return s.end().bytes();
    }
    default: {
        Replay r;
        ReplayCurve c;
        for (int k = 0; k < 10000; ++k) c.Keys.push_back({float(k), 1});
        r.Curves.push_back(c);
        Graph g = ReplayFormat::toGraph(r);
        auto member = [&](uint32_t node, const char* name) -> Value& {
            return g.values[g.nodes[node].first + uint32_t(g.classOf(node).memberIndex(name))];
        };
        uint32_t list = member(g.root, "<Curves>k__BackingField").node;
        uint32_t items = member(list, "_items").node;
        Value curve = g.items(items)[0];
        Node& n = g.nodes[items];
        n.first = uint32_t(g.values.size());
        n.count = n.bytes = 100000;
        g.arrays[n.info].lengths = {100000};
        g.values.insert(g.values.end(), 100000, curve);
        member(list, "_size") = Value::ofInt32(100000);
        return write(g);
    }
    }
}

void ReadHostile(benchmark::State& state) {
    int which = int(state.range(0));
    std::string file = hostile(which);
    long peak = 0, refused = 0;
    for (auto _ : state) {
        long before = resetPeak();
        try {
            if (which == 1) DismountDataFormat::read(file);
            else if (which == 5) ReplayFormat::read(file);
            else EditorMapFormat::read(file);
        } catch (const wd::nrbf::FormatError&) {
            ++refused;
        }
        peak = std::max(peak, statusKb("VmHWM:") - before);
    }
    state.counters["file_MB"] = double(file.size()) / 1e6;
    state.counters["peak_MB"] = double(peak) * 1024 / 1e6;
    state.counters["bound_MB"] = (100e6 + 20.0 * double(file.size())) / 1e6;
    state.counters["refused"] = refused ? 1 : 0;
}

} // namespace

BENCHMARK(ReadHostile)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGraphOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteGraphOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
