// Level coins and the HUD share the screen: a coin the view holds still under a HUD button reads
// as that button's icon.
#include "ui/GameplayScene.h"

#include "core/CoinIngame.h"
#include "core/GameController.h"
#include "core/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Where a full-power run down Saw Corridor comes to rest, no coin peeks out from under the
// HUD's top-right buttons.
TEST(LevelCoinsOnScreen, NoCoinSitsUnderTheMenuButtonWhereASawCorridorRunRests) {
    wdtest::TempDir dir;
    auto store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    wd::PreferenceStore::setCurrent(store.get());
    {
        auto engine = std::make_unique<wd::Engine>();
        engine->emplaceSystem<wd::InputSystem>();
        auto& renderer = engine->emplaceSystem<wd::Renderer>();
        ASSERT_TRUE(renderer.createOffscreen(1280, 720));
        engine->emplaceSystem<wd::UISystem>(&renderer); // lays the HUD out on the picture
        wd::HeadlessDriver driver(*engine, 1.0 / 60.0);
        setenv("WRECKDOLL_LEVEL", "Saw Corridor", 1);
        setenv("WRECKDOLL_AUTOLAUNCH", "1", 1);
        scenes::buildGameplay();
        driver.step(2);
        unsetenv("WRECKDOLL_LEVEL");
        unsetenv("WRECKDOLL_AUTOLAUNCH");
        GameController* gc = GameController::instance();
        ASSERT_EQ(gc->currentLevel->levelName, "Saw Corridor");
        ASSERT_TRUE(driver.stepUntil([&] { return gc->isShowRevival; }, 60 * 30)) << "the run comes to rest";
        driver.step(30); // the view settles on the resting doll

        const wd::Camera* view = wd::Camera::main();
        ASSERT_NE(view, nullptr);
        for (const char* name : {"BackButton", "PauseButton"}) {
            wd::GameObject* button = wd::GameObject::findActive(name);
            ASSERT_NE(button, nullptr) << name;
            const auto centre = wd::UIDriver::screenPointOf(button);
            ASSERT_TRUE(centre) << name;
            // One UI unit is one pixel of the 720 rows.
            const wd::Vec2 half = button->getComponent<wd::Widget>()->size() * 0.5f;
            for (CoinIngame* coin : gc->currentLevel->coinIngames) {
                if (!coin->gameObject().activeInHierarchy()) continue;
                const wd::Vec3 at = view->worldToScreenPoint(coin->transform().position());
                const float radius = 0.9f * view->pixelsPerUnit();
                // The nearest point of the button to the coin's centre.
                const wd::Vec2 nearest = glm::clamp(wd::Vec2(at), *centre - half, *centre + half);
                EXPECT_GT(glm::length(wd::Vec2(at) - nearest), radius)
                    << coin->gameObject().name() << " sits under " << name << " at " << at.x << ", " << at.y;
            }
        }
    }
    wd::PreferenceStore::setCurrent(nullptr);
}
