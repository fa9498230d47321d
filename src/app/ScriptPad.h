#pragma once
#include "platform/input/Pad.h"

#include <optional>
#include <string>

struct _SDL_Joystick;

// A game controller of SDL's virtual joystick driver that a script plugs into the running game:
// its presses reach the game through SDL's event queue and the window's loop, as a real
// controller's do.
class ScriptPad {
public:
    ScriptPad() = default;
    ~ScriptPad();
    ScriptPad(const ScriptPad&) = delete;
    ScriptPad& operator=(const ScriptPad&) = delete;

    bool plug(std::string* error);
    bool plugged() const { return joystick_ != nullptr; }
    void set(wd::PadButton button, bool down);

    // "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "LT", "RT" (the triggers, pulled all the
    // way), "Up", "Down", "Left", "Right" (the d-pad).
    static std::optional<wd::PadButton> buttonNamed(const std::string& name);

private:
    _SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
};
