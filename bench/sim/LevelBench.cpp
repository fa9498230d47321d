// Speed of the built-in levels: loading one from its data file and building it in a fresh
// gameplay scene up to its first physics step (the busiest level's full run is in SimBench).
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/GameplayScene.h"
#include "content/JsonFile.h"
#include "content/LevelBuilder.h"
#include "core/GameFlowData.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

const content::Catalogue& catalogue() {
    static const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    return c;
}

// The level files in the catalogue's order.
std::vector<std::string> levelFiles() {
    std::vector<std::string> files;
    const nlohmann::json j = content::readJsonFile(content::assetsDir() + "/data/catalogue.json");
    for (const auto& name : j["levels"]) files.push_back(content::assetsDir() + "/data/" + name.get<std::string>());
    return files;
}

// Data file -> template -> the level spawned in a new gameplay scene with its doll -> one physics step.
void BM_LoadAndBuildLevel(benchmark::State& state) {
    const std::string file = levelFiles().at(size_t(state.range(0)));
    wdtest::TempDir dir;
    auto store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    wd::PreferenceStore::setCurrent(store.get());
    for (auto _ : state) {
        auto level = content::loadLevelTemplate(file);
        wd::Engine engine;
        wd::HeadlessDriver driver(engine, 1.0 / 50.0);
        content::bootGame(catalogue());
        GameFlowData::gInstance()->levelPrefab = level;
        wd::Time::setFixedDeltaTime(0.02f);
        content::buildGameplayScene();
        driver.step(1);
        state.SetLabel(level->levelName);
    }
    wd::PreferenceStore::setCurrent(nullptr);
}
BENCHMARK(BM_LoadAndBuildLevel)->DenseRange(0, 19)->Unit(benchmark::kMillisecond);

} // namespace
