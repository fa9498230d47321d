// Durable preference writes: every write is committed to disk before the call returns.
#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_PreferenceWrites10000(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "wreckdoll-bench-prefs").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The store lives in the temporary folder; run with TMPDIR on the disk you care about.
    auto store = wd::PreferenceStore::open(dir + "/prefs.db");
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) store->setInt("key" + std::to_string(i % 500), i + round);
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceWrites10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreferenceReads(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "wreckdoll-bench-prefs-r").string();
    std::filesystem::create_directories(dir);
    auto store = wd::PreferenceStore::open(dir + "/prefs.db");
    store->setString("BestScore", " 0:0-1:2500-2:900");
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("BestScore"));
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceReads);

} // namespace
