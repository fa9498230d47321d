/*
 * Feeds scripted button presses into a controller that exists only in SDL's virtual joystick
 * driver. Plugging in attaches the device and opens it, and the open handle is what marks it as
 * plugged; presses set before that are dropped. Turning a name into a button needs no device, so a
 * script's names can be checked first.
 */
#include "app/ScriptPad.h"

#include <SDL.h>

#include <map>

ScriptPad::~ScriptPad() {
    // After SDL_Quit the virtual joystick is gone with the rest.
    if (!joystick_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    // The handle is closed while its device still exists, then the device is detached.
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
}

bool ScriptPad::plug(std::string* error) {
    if (joystick_) return true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (error) *error = "no game controller support (the game runs without a window?)";
        return false;
    }
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    // On failure the handle stays null, so a later call tries again.
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    if (!joystick_ && error) *error = std::string("the virtual controller cannot be plugged in: ") + SDL_GetError();
    return joystick_ != nullptr;
}

void ScriptPad::set(wd::PadButton button, bool down) {
    if (!joystick_) return;
    // The triggers are axes whose raw range SDL maps onto 0..1.
    if (button == wd::PadButton::LeftTrigger || button == wd::PadButton::RightTrigger) {
        const int axis =
            button == wd::PadButton::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Rest is the axis minimum, not 0, which would read as a trigger about half pulled.
        SDL_JoystickSetVirtualAxis(joystick_, axis, down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
        return;
    }
    // The enum value serves directly as SDL's button index, so the buttons that reach this line
    // must keep SDL's controller numbering.
    SDL_JoystickSetVirtualButton(joystick_, int(button), down ? 1 : 0);
}

std::optional<wd::PadButton> ScriptPad::buttonNamed(const std::string& name) {
    using wd::PadButton;
    static const std::map<std::string, PadButton> buttons = {
        {"A", PadButton::A},
        {"B", PadButton::B},
        {"X", PadButton::X},
        {"Y", PadButton::Y},
        {"Back", PadButton::Back},
        {"Start", PadButton::Start},
        {"LB", PadButton::LeftShoulder},
        {"RB", PadButton::RightShoulder},
        {"LT", PadButton::LeftTrigger},
        {"RT", PadButton::RightTrigger},
        {"Up", PadButton::DpadUp},
        {"Down", PadButton::DpadDown},
        {"Left", PadButton::DpadLeft},
        {"Right", PadButton::DpadRight},
    };
    auto it = buttons.find(name);
    // Names match exactly, case included: "LB" is found, "lb" is not.
    if (it == buttons.end()) return std::nullopt;
    return it->second;
}
