#include "ui/GameplayScene.h"
#include "core/GameController.h"
#include "core/Doll.h"
#include "core/Level.h"
#include "support/TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

// The window's gameplay scene without a window: the widgets and the keys work the same.
TEST(GameplayScene, HoldingSpaceSwingsThePowerAndReleasingLaunches) {
    wdtest::TempDir dir;
    auto store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    wd::PreferenceStore::setCurrent(store.get());
    {
        wd::Engine engine;
        auto& input = engine.emplaceSystem<wd::InputSystem>();
        wd::HeadlessDriver driver(engine, 1.0 / 60.0);
        scenes::buildGameplay();
        driver.step(2);
        GameController* gc = GameController::instance();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
        EXPECT_EQ(gc->currentLevel->levelName, "Double Stairs");
        input.pressKey(wd::Key::Space);
        driver.step(20); // about a third of a second: the power rises
        auto* power = wd::GameObject::find("Power")->getComponent<wd::Label>();
        EXPECT_NE(power->text().find("5"), std::string::npos) << power->text();
        input.releaseKey(wd::Key::Space);
        driver.step(1);
        EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
        driver.advanceSeconds(3);
        auto* score = wd::GameObject::find("Score")->getComponent<wd::Label>();
        EXPECT_EQ(score->plainText(), "Score " + std::to_string(gc->score.totalScore));
        EXPECT_GT(gc->score.totalScore, 0);
    }
    wd::PreferenceStore::setCurrent(nullptr);
}
