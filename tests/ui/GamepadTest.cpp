/*
 * Plays one long session through a simulated controller: menu, level list, launch, tumble,
 * results, prop placing, pause and back to the menu. The pad's state is set through VirtualPad,
 * and the hook set in SetUp pumps it into the input system before each frame, so a press counts
 * once frames have been stepped. After each stage the test reads widgets by name and the game
 * controller's state. Each stage starts from what the one before left behind, so the order of the
 * blocks matters.
 */
#include "MenuFixture.h"

#include "core/Doll.h"
#include "core/GameController.h"
#include "hud/IngameUIController.h"
#include "core/Level.h"
#include "hud/PowerBar.h"
#include "core/PropPlacer.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "shop/IngameShopUIKitProp.h"
#include "support/VirtualPad.h"
#include "ui/ScreenStack.h"
#include "ui/UIMenu.h"
#include "ui/UISelectLevel.h"

using wd::PadButton;

namespace {

// The game from the menu to the results on SDL's virtual controller, its events going through
// SDL's queue into the input system before each frame as the window's loop hands them over.
class GamepadTest : public wdtest::MenuFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so the hook
        // below is set only when a pad exists.
        if (!pad.ready()) GTEST_SKIP() << "SDL's virtual controller is not available: " << pad.error();
        frames->beforeFrame = [this] { wdtest::VirtualPad::pump(*input); };
    }
    // The hook captures this fixture, so it is dropped before the fixture's members are destroyed.
    void TearDown() override { frames->beforeFrame = nullptr; }
    // Press and release are separated by two frames, so both are seen as changes of their own, and
    // the reaction to the release has had two frames when this returns.
    void tap(PadButton b) {
        pad.set(b, true);
        frames->step(2);
        pad.set(b, false);
        frames->step(2);
    }
    // A missing object reads the same as a hidden one.
    bool shown(const char* name) {
        wd::GameObject* o = wd::GameObject::find(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* name) {
        wd::GameObject* o = wd::GameObject::find(name);
        wd::Label* l = o ? o->getComponent<wd::Label>() : nullptr;
        return l ? l->plainText() : "(no " + std::string(name) + ")";
    }
    // Buttons keep their caption in a child named "Label", which must carry a wd::Label component.
    std::string label(const char* button) {
        wd::GameObject* o = wd::GameObject::find(button);
        wd::GameObject* l = o ? o->findChild("Label") : nullptr;
        return l ? l->getComponent<wd::Label>()->plainText() : "(no " + std::string(button) + ")";
    }
    // The menu's hint, under its main screen.
    std::string menuHint() {
        wd::GameObject* screen = wd::GameObject::find("UIMenu");
        if (screen)
            for (wd::Label* l : screen->getComponentsInChildren<wd::Label>(true))
                if (l->gameObject().name() == "Hint") return l->plainText();
        // Contains neither of the phrases the test searches for, so a missing hint fails the
        // expectation.
        return "(no menu hint)";
    }
    std::string focused() {
        wd::Button* b = wd::KeyboardNavigation::focused();
        return b ? b->gameObject().name() : "-";
    }

    wdtest::VirtualPad pad;
};

} // namespace

TEST_F(GamepadTest, TheControllerPlaysFromTheMenuToTheResultsAndTheHintsFollowTheDevice) {
    open(scenes::kMenu);
    frames->advanceSeconds(0.3);
    // An assertion, because the A tap below presses whatever has the focus.
    ASSERT_EQ(focused(), "Play");
    EXPECT_NE(menuHint().find("Esc back"), std::string::npos) << "no controller used yet";
    tap(PadButton::A);
    EXPECT_EQ(ScreenStack::gInstance()->topName(), LevelListScreen::kPanel);
    tap(PadButton::B);
    EXPECT_EQ(ScreenStack::gInstance()->topName(), MainMenuScreen::kPanel) << "B goes back";
    frames->advanceSeconds(0.3);
    EXPECT_NE(menuHint().find("B back"), std::string::npos) << menuHint();
    tap(PadButton::A);
    frames->advanceSeconds(0.3);
    // rfind with position 0 can match only at the start, so this checks the prefix: "Level "
    // followed by anything.
    ASSERT_EQ(focused().rfind("Level ", 0), 0u) << focused();
    tap(PadButton::A);
    ASSERT_TRUE(frames->stepUntil([&] { return active() == scenes::kGameplay; }, 600));
    GameController* gc = nullptr;
    // The controller may not exist yet in the first frames, so the condition fetches it anew each
    // frame and asks for its state only once it is non-null. gc keeps the last value for the rest
    // of the test.
    ASSERT_TRUE(
        frames->stepUntil([&] { return (gc = GameController::instance()) && gc->State() == GAMESTATE::PREGAME_READY; }, 300));
    frames->step(2);
    EXPECT_NE(text("Hint").find("Hold A or RT"), std::string::npos) << text("Hint");

    // LB and RB pose; A held swings the power, and letting go launches.
    const int pose = gc->currentDoll->currentPose;
    tap(PadButton::RightShoulder);
    EXPECT_NE(gc->currentDoll->currentPose, pose) << "RB: the next pose";
    pad.set(PadButton::A, true);
    // At 1.8 a second the bar is near 0.7 after 0.4 s, still on its way up to full.
    frames->advanceSeconds(0.4);
    auto* bar = wd::GameObject::find("IngameUI")->getComponent<IngameUIController>()->pBar;
    EXPECT_GT(bar->Value(), 0.5f);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    pad.set(PadButton::A, false);
    frames->step(2);
    ASSERT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_NE(text("Hint").find("Select again"), std::string::npos) << text("Hint");

    // Through the revival offer (B: no thanks) to the results.
    ASSERT_TRUE(frames->stepUntil(
        [&] {
            // Runs once per frame: B goes down while the offer is on screen and up again when it
            // is not, so the press that refuses the offer is not still held on the results.
            if (shown("NoThanksButton")) {
                EXPECT_EQ(label("NoThanksButton"), "No thanks (B)");
                pad.set(PadButton::B, true);
            } else {
                pad.set(PadButton::B, false);
            }
            return gc->State() == GAMESTATE::POSTGAME && shown("ReplayButton");
        },
        60 * 60));
    // The wait may end with B still down, and a held B would spoil the later taps.
    pad.set(PadButton::B, false);
    frames->step(2);
    EXPECT_EQ(label("ReplayButton"), "Try again (Select)");
    EXPECT_NE(text("Hint").find("B menu"), std::string::npos) << text("Hint");

    // A key gives the hints back to the keyboard, the controller takes them again.
    input->pressKey(wd::Key::LeftShift);
    frames->step(1);
    input->releaseKey(wd::Key::LeftShift);
    frames->step(1);
    // The same button read "(Select)" a moment ago, so captions are rewritten while the panel is
    // open.
    EXPECT_EQ(label("ReplayButton"), "Try again (R)");
    EXPECT_NE(text("Hint").find("Esc menu"), std::string::npos) << text("Hint");
    tap(PadButton::Back);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY) << "Select starts again";
    EXPECT_NE(text("Hint").find("Hold A or RT"), std::string::npos) << text("Hint");

    // Placing props: the shoulder buttons go round the places, each opening its picker; B closes
    // it, A (nothing focused) says the props are placed.
    gc->selectProps();
    frames->step(2);
    EXPECT_NE(text("Hint").find("LB/RB choose a place for a prop"), std::string::npos) << text("Hint");
    const auto& places = gc->currentLevel->placers;
    ASSERT_FALSE(places.empty());
    // Searches the scene at each call, as pickers come and go. Null means that no picker exists or
    // that the first one found is inactive.
    auto pickerPlace = [&]() -> PropPlacer* {
        auto pickers = engine->scene().findObjectsOfType<IngameShopUIKitProp>();
        return !pickers.empty() && pickers.front()->gameObject().activeInHierarchy() ? pickers.front()->placer.get() : nullptr;
    };
    tap(PadButton::RightShoulder);
    EXPECT_EQ(pickerPlace(), places.front());
    tap(PadButton::B);
    EXPECT_EQ(pickerPlace(), nullptr) << "B closes the picker";
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_PROPS) << "and only the picker";
    tap(PadButton::LeftShoulder);
    EXPECT_EQ(pickerPlace(), places.back()) << "LB goes round backwards from the first place";
    // The picker has to close first: A confirms the props only when nothing has the focus.
    tap(PadButton::B);
    tap(PadButton::A);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);

    // The trigger swings too; Start pauses, B or A (on the focused Resume) resumes; from the results
    // B goes to the menu.
    pad.axis(wd::PadAxis::RightTrigger, 1.0f);
    frames->advanceSeconds(0.2);
    pad.axis(wd::PadAxis::RightTrigger, 0.0f);
    frames->step(2);
    ASSERT_EQ(gc->State(), GAMESTATE::SIMULATING);
    tap(PadButton::Start);
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    EXPECT_EQ(label("ResumeButton"), "Resume (B)");
    tap(PadButton::B);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    tap(PadButton::Start);
    tap(PadButton::A);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING) << "the pause panel opens with Resume focused";
    // Ends the run by a direct call, without waiting for the doll to come to rest.
    gc->endGame();
    ASSERT_TRUE(frames->stepUntil([&] { return shown("ReplayButton") && focused() == "ReplayButton"; }, 300))
        << "the results focus Try again: " << focused();
    tap(PadButton::B);
    EXPECT_TRUE(frames->stepUntil([&] { return active() == scenes::kMenu; }, 600));
}
