#pragma once
// A headless gameplay scene on the real engine, physics and preference store, with the built-in
// catalogue or test-made templates.
#include "support/TempDir.h"
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/DollBuilder.h"
#include "content/GameplayScene.h"
#include "core/CalendarDate.h"
#include "core/Doll.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameTimeManager.h"
#include "common/Hook.h"
#include "core/IIngameUI.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wdtest {

// Records what the controller asks of the later subsystems, in order.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string s) { calls.push_back(std::move(s)); }
    bool has(const std::string& s) const {
        for (auto& c : calls)
            if (c == s) return true;
        return false;
    }
};

struct RecordingHud : IIngameUI {
    CallLog* log;
    bool shown = false;
    explicit RecordingHud(CallLog* l) : log(l) {}
    void ShowRevival() override {
        shown = true;
        log->add("hud.ShowRevival");
    }
    void HideRevival() override {
        shown = false;
        log->add("hud.HideRevival");
    }
};

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        CalendarDate::clockOverride = [] { return CalendarDate{2026, 12, 23}; };
        catalogue = content::loadCatalogue(content::assetsDir());
        Hook<IIngameUI>::set(&hud);
    }
    ~GameFixture() override {
        Hook<IIngameUI>::clear(&hud);
        CalendarDate::clockOverride = nullptr;
        wd::PreferenceStore::setCurrent(nullptr);
    }

    // Boots the long-lived objects and a gameplay scene on `level`; the run is PREGAME_READY after.
    GameController* play(const std::string& level = "Flat Test", PlayMode mode = PlayMode::Normal) {
        content::bootGame(catalogue);
        hub()->levelPrefab = catalogue.level(level);
        hub()->currentPlayMode = mode;
        gc = content::buildGameplayScene();
        driver.step(1);
        return gc;
    }
    GameFlowData* hub() { return GameFlowData::gInstance(); }
    Doll* doll() { return gc->currentDoll.get(); }

    // Replaces the doll pool by one test doll made from a skeleton document.
    void useDoll(const nlohmann::json& settings, const nlohmann::json& skeleton) {
        catalogue.dolls = {content::makeDollTemplate(settings, skeleton, "test doll")};
    }
    static nlohmann::json dollSettings() {
        return {{"id", 0},
                {"itemName", "Test Doll"},
                {"mainColor", "FFFFFF"},
                {"alterColor", "CCCCCC"},
                {"boneColor", "FFFFFF"},
                {"partBreakForce", 40},
                {"partJointBreakForce", 1000000000},
                {"minDamage", 10},
                {"pushForce", 0},
                {"springForce", 100},
                {"holderBreakForce", 1000}};
    }
    // One box part: a hip that can be spun, dropped or laid on the ground.
    static nlohmann::json hipOnly() {
        return {{"parts", {{{"name", "Hip"}, {"shape", "box"}, {"pos", {0, 0}}, {"size", {1, 1}}, {"mass", 12}}}},
                {"pushStart", {-5, -5}},
                {"pushEnd", {-4, -5}}};
    }

    // Steps until `seconds` of game time passed since `from` (fixed time).
    void runFor(double seconds) {
        const double until = wd::Time::fixedTime() + seconds;
        driver.stepUntil([&] { return wd::Time::fixedTime() + 1e-9 >= until; });
    }

    TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    CallLog log;
    RecordingHud hud{&log};
    content::Catalogue catalogue;
    wd::Engine engine;
    wd::HeadlessDriver driver{engine, 1.0 / 60.0};
    GameController* gc = nullptr;
};

} // namespace wdtest
