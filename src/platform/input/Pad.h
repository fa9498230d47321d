#pragma once

namespace wd {

// A game controller's buttons in the standard layout (values are SDL's game controller buttons:
// A the bottom face button, B the right, X the left, Y the top), then the two triggers and the
// left stick's four directions, which count as buttons while pushed past half way.
enum class PadButton : int {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger = 21,
    RightTrigger,
    StickUp,
    StickDown,
    StickLeft,
    StickRight,
};

inline constexpr int kPadButtonCount = 27;
// The buttons SDL reports itself (the rest are read from the axes).
inline constexpr int kPadRawButtonCount = 21;

// A controller's axes (values are SDL's): sticks from -1 to 1 (y down), triggers from 0 to 1.
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

inline constexpr int kPadAxisCount = 6;

// The kind of device the player used last: the hints name its keys or buttons.
enum class InputDevice { Keyboard, Gamepad };

} // namespace wd
