#include "MenuFixture.h"

#include "core/Doll.h"
#include "core/GameController.h"
#include "platform/ui/KeyboardNavigation.h"

namespace {
class GameplayKeys : public wdtest::MenuFixture {};
} // namespace

// Before the launch Left and Right pose the doll; they used to pull the keyboard's focus onto the
// first button as well (the Menu button lit up while posing). Up, Down and Tab still walk the buttons.
TEST_F(GameplayKeys, TheSideArrowsPoseTheDollWithoutPullingTheFocus) {
    open(scenes::kGameplay);
    GameController* gc = nullptr;
    ASSERT_TRUE(
        frames->stepUntil([&] { return (gc = GameController::instance()) && gc->State() == GAMESTATE::PREGAME_READY; }, 300));
    frames->step(2);
    const int pose = gc->currentDoll->currentPose;
    driver->tapKey(wd::Key::Right);
    EXPECT_NE(gc->currentDoll->currentPose, pose);
    driver->tapKey(wd::Key::Left);
    EXPECT_EQ(gc->currentDoll->currentPose, pose);
    EXPECT_EQ(wd::KeyboardNavigation::focused(), nullptr);
    driver->tapKey(wd::Key::Down);
    EXPECT_NE(wd::KeyboardNavigation::focused(), nullptr) << "the other arrows still walk the buttons";
}
