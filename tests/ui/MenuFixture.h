#pragma once
// The game's scenes on a headless engine with input, a small picture, the UI and the real
// preference store, for driving the menu as a player would.
#include "support/TempDir.h"
#include "core/CalendarDate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UISystem.h"
#include "progression/GameClock.h"
#include "ui/GameScenes.h"

#include <gtest/gtest.h>

#include <memory>

namespace wdtest {

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        CalendarDate::clockOverride = [] { return CalendarDate{2026, 12, 23}; };
        GameClock::setCurrent(&clock);
        // Today's gift is collected already, so the menu opens on its main screen.
        wd::Prefs::setString("DailyReward", "2026:12:23:0");
        engine = std::make_unique<wd::Engine>();
        input = &engine->emplaceSystem<wd::InputSystem>();
        renderer = &engine->emplaceSystem<wd::Renderer>();
        engine->emplaceSystem<wd::UISystem>(renderer);
        EXPECT_TRUE(renderer->createOffscreen(320, 180));
        frames = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        driver = std::make_unique<wd::UIDriver>(*frames, *input);
        scenes::registerGameScenes(engine->scenes());
    }
    ~MenuFixture() override {
        driver.reset();
        frames.reset();
        engine.reset();
        CalendarDate::clockOverride = nullptr;
        GameClock::setCurrent(nullptr);
        wd::PreferenceStore::setCurrent(nullptr);
    }
    // Opens a scene the way the app does: the first scene, then the one asked for.
    void open(const char* scene) {
        engine->scenes().loadScene(scenes::kFirstScene);
        engine->scenes().loadScene(scene);
        frames->step(2);
    }
    const std::string& active() const { return engine->scenes().activeScene(); }

    TempDir dir;
    SimulatedClock clock{{2026, 12, 23}};
    std::unique_ptr<wd::PreferenceStore> store;
    std::unique_ptr<wd::Engine> engine;
    wd::InputSystem* input = nullptr;
    wd::Renderer* renderer = nullptr;
    std::unique_ptr<wd::HeadlessDriver> frames;
    std::unique_ptr<wd::UIDriver> driver;
};

} // namespace wdtest
