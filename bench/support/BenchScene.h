#pragma once
// The game on a headless engine as the benchmarks drive it: input, the UI, the software renderer
// drawing into memory at 1280 × 720, and a fresh preference store in a temporary folder.
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UISystem.h"
#include "support/TempDir.h"
#include "ui/GameScenes.h"

#include <memory>

namespace wdbench {

struct BenchScene {
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    std::unique_ptr<wd::Engine> engine;
    wd::Renderer* renderer = nullptr;
    std::unique_ptr<wd::HeadlessDriver> driver;

    BenchScene() {
        wd::PreferenceStore::setCurrent(store.get());
        engine = std::make_unique<wd::Engine>();
        engine->emplaceSystem<wd::InputSystem>();
        renderer = &engine->emplaceSystem<wd::Renderer>();
        engine->emplaceSystem<wd::UISystem>(renderer);
        renderer->createOffscreen(1280, 720);
        driver = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        scenes::registerGameScenes(engine->scenes());
    }
    ~BenchScene() {
        driver.reset();
        engine.reset();
        wd::PreferenceStore::setCurrent(nullptr);
    }
    // A scene as the app opens it: the first scene, then `scene`, then `frames` frames.
    void open(const char* scene, int frames) {
        engine->scenes().loadScene(scenes::kFirstScene);
        engine->scenes().loadScene(scene);
        driver->step(frames);
    }
    void openMenu(int frames) { open(scenes::kMenu, frames); }
};

} // namespace wdbench
