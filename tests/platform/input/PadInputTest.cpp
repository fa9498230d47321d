/*
 * Checks controller input by changing a virtual pad, passing its events to an InputSystem and
 * reading the answers for that frame. The fixture's helpers keep one order: set the state, pump
 * the events, begin the frame. The last test uses no pad and injects its events into a system of
 * its own.
 */
#include "platform/input/Input.h"
#include "support/VirtualPad.h"

#include <gtest/gtest.h>

using wd::InputDevice;
using wd::PadAxis;
using wd::PadButton;

namespace {

// The input system fed by SDL's virtual controller, one frame at a time.
class PadInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip also leaves SetUp, so no frame is run without a controller.
        if (!pad.ready()) GTEST_SKIP() << "SDL's virtual controller is not available: " << pad.error();
        // Takes in the controller's arrival, so a test starts with the pad already counted.
        frame();
    }
    void frame() {
        // Pumping comes first so that the events count for the frame about to begin; the other way
        // round they would show one frame late.
        wdtest::VirtualPad::pump(input);
        input.beginFrame();
    }
    void press(PadButton b) {
        pad.set(b, true);
        frame();
    }
    void release(PadButton b) {
        pad.set(b, false);
        frame();
    }

    wdtest::VirtualPad pad;
    wd::InputSystem input;
};

} // namespace

TEST_F(PadInput, AButtonGoesDownStaysHeldAndComesUpAndTheDeviceFollowsThePlayer) {
    EXPECT_EQ(input.padCount(), 1) << "the controller is opened when SDL announces it";
    // Connecting a controller doesn't change the last device; it takes input from it.
    EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard);
    press(PadButton::A);
    EXPECT_TRUE(input.padDown(PadButton::A));
    EXPECT_TRUE(input.pad(PadButton::A));
    EXPECT_TRUE(wd::Input::getPadButtonDown(PadButton::A));
    EXPECT_FALSE(input.pad(PadButton::B));
    EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);
    // With no new event the down edge is over after one frame, while the held state stays.
    frame();
    EXPECT_FALSE(input.padDown(PadButton::A));
    EXPECT_TRUE(input.pad(PadButton::A));
    release(PadButton::A);
    EXPECT_TRUE(input.padUp(PadButton::A));
    EXPECT_FALSE(input.pad(PadButton::A));

    input.pressKey(wd::Key::Space);
    // The key was injected straight into the system, so there is nothing to pump.
    input.beginFrame();
    EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard) << "a key gives the hints back to the keyboard";
    press(PadButton::Start);
    EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);
    EXPECT_TRUE(input.padDown(PadButton::Start));
}

TEST_F(PadInput, SticksAndTriggersCountAsButtonsPastHalfWayAndLetGoBelowAThird) {
    struct Step {
        PadAxis axis;
        float value;
        PadButton button;
        bool held;
        const char* why;
    };
    // The rows run in order on one pad, and each starts from the state the previous one left. At
    // -0.35 the stick lies between the two limits, so it reads as held only because -0.6 came
    // before; on the way up even -0.45 was not enough. Reordering rows can change what they should
    // expect.
    const Step steps[] = {
        {PadAxis::LeftY, -0.45f, PadButton::StickUp, false, "not yet half way"},
        {PadAxis::LeftY, -0.6f, PadButton::StickUp, true, "up past half way (y grows downwards)"},
        {PadAxis::LeftY, -0.35f, PadButton::StickUp, true, "a trembling thumb keeps it"},
        {PadAxis::LeftY, -0.2f, PadButton::StickUp, false, "let go"},
        {PadAxis::LeftY, 0.7f, PadButton::StickDown, true, "down"},
        {PadAxis::LeftY, 0.0f, PadButton::StickDown, false, "centred"},
        {PadAxis::LeftX, -0.9f, PadButton::StickLeft, true, "left"},
        {PadAxis::LeftX, 0.9f, PadButton::StickRight, true, "straight over to the right"},
        {PadAxis::LeftX, 0.0f, PadButton::StickRight, false, "centred"},
        {PadAxis::RightTrigger, 0.8f, PadButton::RightTrigger, true, "trigger pulled"},
        {PadAxis::RightTrigger, 0.1f, PadButton::RightTrigger, false, "trigger let go"},
        {PadAxis::LeftTrigger, 1.0f, PadButton::LeftTrigger, true, "the other trigger"},
    };
    for (const Step& s : steps) {
        pad.axis(s.axis, s.value);
        frame();
        EXPECT_EQ(input.pad(s.button), s.held) << s.why;
    }
    EXPECT_FALSE(input.pad(PadButton::StickLeft)) << "the stick went from left to right in one move";
    // SDL carries axis values as 16-bit integers, so the value read back may be off by a rounding
    // step.
    EXPECT_NEAR(input.padAxis(PadAxis::LeftTrigger), 1.0f, 1e-3f);
}

TEST_F(PadInput, AConsumedPressIsHiddenUntilLetGoAndThenTheNextOneIsSeen) {
    press(PadButton::A);
    ASSERT_TRUE(input.padDown(PadButton::A));
    // Takes effect within the current frame, with no beginFrame in between. padHeldAtAll looks
    // past the hiding and still reports the button.
    input.consumePad(PadButton::A);
    EXPECT_FALSE(input.padDown(PadButton::A));
    EXPECT_FALSE(input.pad(PadButton::A));
    EXPECT_TRUE(input.padHeldAtAll(PadButton::A));
    frame();
    EXPECT_FALSE(input.pad(PadButton::A)) << "still hidden while held";
    release(PadButton::A);
    EXPECT_FALSE(input.padUp(PadButton::A)) << "its end is hidden too";
    press(PadButton::A);
    EXPECT_TRUE(input.padDown(PadButton::A));
}

TEST_F(PadInput, UnpluggingWhileHeldLetsGoOfEverythingAndTheHintsGoBackToTheKeys) {
    pad.set(PadButton::X, true);
    pad.axis(PadAxis::RightTrigger, 1.0f);
    frame();
    ASSERT_TRUE(input.pad(PadButton::X));
    ASSERT_TRUE(input.pad(PadButton::RightTrigger));
    // The test releases neither control, so the two up edges below must come from losing the
    // controller. Code waiting for a release is not left hanging.
    pad.unplug();
    frame();
    EXPECT_EQ(input.padCount(), 0);
    EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard) << "no controller left to name the buttons of";
    EXPECT_TRUE(input.padUp(PadButton::X));
    EXPECT_TRUE(input.padUp(PadButton::RightTrigger));
    EXPECT_FALSE(input.pad(PadButton::X));
}

TEST(PadInputInjected, APressAndReleaseWithinOneFrameShowBoth) {
    wd::InputSystem input;
    input.pressPad(PadButton::B);
    input.releasePad(PadButton::B);
    // Both events fall before one beginFrame. Comparing only the state at frame boundaries would
    // show no change, so the edges have to be kept apart from the held state.
    input.beginFrame();
    EXPECT_TRUE(input.padDown(PadButton::B));
    EXPECT_TRUE(input.padUp(PadButton::B));
    EXPECT_FALSE(input.pad(PadButton::B));
    EXPECT_TRUE(wd::Input::backDown());
}
