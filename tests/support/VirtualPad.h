#pragma once
// A game controller of SDL's own virtual joystick driver, plugged in for the length of a test:
// its buttons and axes reach the input system through SDL's event queue, as a real controller's do.
#include "platform/input/Input.h"
#include "platform/input/Pad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace wdtest {

class VirtualPad {
public:
    VirtualPad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            error_ = SDL_GetError();
            return;
        }
        initialised_ = true;
        index_ =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ < 0) {
            error_ = SDL_GetError();
            return;
        }
        joystick_ = SDL_JoystickOpen(index_);
        if (!joystick_) error_ = SDL_GetError();
    }
    ~VirtualPad() {
        unplug();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ready() const { return joystick_ != nullptr; }
    const std::string& error() const { return error_; }

    void set(wd::PadButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, int(button), down ? 1 : 0); }
    // -1..1 for the sticks, 0..1 for the triggers (whose raw axis spans the whole range, as on
    // most real controllers: SDL maps it onto 0..1).
    void axis(wd::PadAxis axis, float value) {
        const bool trigger = axis == wd::PadAxis::LeftTrigger || axis == wd::PadAxis::RightTrigger;
        const float raw = trigger ? std::clamp(value, 0.0f, 1.0f) * 2.0f - 1.0f : std::clamp(value, -1.0f, 1.0f);
        SDL_JoystickSetVirtualAxis(joystick_, int(axis),
                                   Sint16(std::lround(std::clamp(raw * 32767.5f - 0.5f, -32768.0f, 32767.0f))));
    }
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

    // SDL's events since the last call, handed to the input system as the window's loop does.
    static void pump(wd::InputSystem& input) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handleEvent(e, 0);
    }

private:
    bool initialised_ = false;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    std::string error_;
};

} // namespace wdtest
