/*
 * Plays the step before a run in which props are put on a level's placers, and checks the prop
 * that appears and the choice that is saved. The gameplay scene is built directly on an engine
 * without a renderer; buttons are clicked through their component, while placers are hit by a
 * mouse tap at their projected position. The game controller's state, the prop list's chosen
 * placer and the placer's current prop must move together.
 */
#include "ui/GameplayScene.h"

#include "core/GameController.h"
#include "core/Level.h"
#include "core/PropPlacer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/TempDir.h"
#include "ui/IngamePropList.h"

#include <gtest/gtest.h>

namespace {

// Placing props in the gameplay scene as a player does: buttons clicked, the placer tapped.
class PropPlacingTest : public ::testing::Test {
protected:
    PropPlacingTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        engine = std::make_unique<wd::Engine>();
        input = &engine->emplaceSystem<wd::InputSystem>();
        driver = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        scenes::buildGameplay();
        // The controller and the list are looked up only after the scene has run its first frames.
        driver->step(2);
        gc = GameController::instance();
        list = wd::GameObject::find("IngamePropList")->getComponent<IngamePropList>();
    }
    // The scene is torn down while its store is still current, and the current pointer is cleared
    // before the store itself is destroyed.
    ~PropPlacingTest() override {
        engine.reset();
        wd::PreferenceStore::setCurrent(nullptr);
    }
    void click(const char* name) { wd::GameObject::find(name)->getComponent<wd::Button>()->click(); }
    // Projects the point through the main camera at the moment of the call, so the camera must be
    // at rest. Press and release get a frame each, so the game sees them as two events.
    void tapWorld(wd::Vec3 at) {
        const wd::Vec3 screen = wd::Camera::main()->worldToScreenPoint(at);
        input->moveMouse(wd::Vec2(screen));
        input->pressMouse();
        driver->step(1);
        input->releaseMouse();
        driver->step(1);
    }

    // Declared first and so destroyed last: the directory outlives the store whose file lies in
    // it.
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    std::unique_ptr<wd::Engine> engine;
    wd::InputSystem* input = nullptr;
    std::unique_ptr<wd::HeadlessDriver> driver;
    GameController* gc = nullptr;
    IngamePropList* list = nullptr;
};

} // namespace

TEST_F(PropPlacingTest, TapAPlacerPickAPropClearItAndTheChoiceIsRemembered) {
    ASSERT_NE(list, nullptr);
    Level* level = gc->currentLevel.get();
    ASSERT_FALSE(level->placers.empty());
    PropPlacer* placer = level->placers[0];
    click("PropsButton");
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_PROPS);
    // Let the camera settle on the overview so that the placer is where the tap lands.
    driver->advanceSeconds(2);
    tapWorld(placer->transform().position());
    ASSERT_EQ(list->chosen(), placer);
    ASSERT_FALSE(list->choices().empty());
    const std::string first = list->choices().front()->gameObject().name();
    EXPECT_EQ(list->choices().back()->gameObject().name(), "Choice-1") << "the last choice empties the slot";
    list->choices().front()->click();
    driver->step(1);
    ASSERT_NE(placer->currentProp.get(), nullptr);
    // The prop must stand where its placer is, give or take 0.2 units.
    EXPECT_LT(glm::distance(placer->currentProp->transform().position(), placer->transform().position()), 0.2f);
    EXPECT_EQ(list->chosen(), nullptr) << "a pick closes the list";

    // Empty clears it again; a second pick stays and is remembered once confirmed.
    driver->advanceSeconds(2);
    tapWorld(placer->transform().position());
    ASSERT_EQ(list->chosen(), placer) << "a filled placer takes taps too";
    list->choices().back()->click();
    // Read without stepping a frame: the slot is emptied within the click itself.
    EXPECT_EQ(placer->currentProp.get(), nullptr);
    // The tap is projected through the camera again, so it gets time to come to rest.
    driver->advanceSeconds(2);
    tapWorld(placer->transform().position());
    ASSERT_EQ(list->chosen(), placer);
    list->choices().front()->click();
    click("ReadyButton");
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    EXPECT_EQ(wd::Prefs::getString("SavedPropDataLevel_" + level->levelName), "0-");
}
