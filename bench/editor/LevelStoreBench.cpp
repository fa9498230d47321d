// Saving and loading a custom level of 2,000 objects with its preview, through the level store
// to the disk and back: the save writes beside the old file, flushes and replaces it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "editor/LevelEditorManager.h"
#include "platform/base/DataFolder.h"
#include "platform/nrbf/SampleGraphs.h"
#include "support/TempDir.h"

namespace {

constexpr int kObjects = 2000;

EditorMap bigLevel() {
    EditorMap m = nrbftest::randomLevel(2000, kObjects);
    m.mapName = "Bench Level";
    m.image->assign(60000, 0x5a); // a preview of typical size
    return m;
}

void BM_SaveLevel2000(benchmark::State& state) {
    wdtest::TempDir dir; // on the disk the data folder lives on (not a memory file system)
    wd::DataFolder::set(dir.path());
    const EditorMap level = bigLevel();
    for (auto _ : state)
        if (!LevelEditorManager::SaveLevel(level)) state.SkipWithError("the save failed");
    state.counters["objects"] = kObjects;
    state.counters["file_bytes"] =
        double(std::filesystem::file_size(LevelEditorManager::GetLocalLevelPath("Bench Level", "lvl")));
}

void BM_LoadLevel2000(benchmark::State& state) {
    wdtest::TempDir dir;
    wd::DataFolder::set(dir.path());
    const EditorMap level = bigLevel();
    if (!LevelEditorManager::SaveLevel(level)) state.SkipWithError("the save failed");
    const std::string path = LevelEditorManager::GetLocalLevelPath("Bench Level", "lvl");
    for (auto _ : state) {
        EditorMap loaded = LevelEditorManager::LoadLevel(path);
        benchmark::DoNotOptimize(loaded.param.data());
    }
    state.counters["objects"] = kObjects;
}

} // namespace

BENCHMARK(BM_SaveLevel2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadLevel2000)->Unit(benchmark::kMillisecond)->UseRealTime();
