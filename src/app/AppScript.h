#pragma once
#include "app/ScriptPad.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wd {
class InputSystem;
class Renderer;
} // namespace wd

// A list of steps played against the running game, one line each: "wait N" (frames),
// "scene NAME" (until that scene is shown), "waitfor WIDGET" (until that widget is on screen),
// "type TEXT" (the rest of the line, into the input field that has the focus), "key KEY" (Return, Escape, Up, Down, Left, Right,
// Tab, Space, Backspace), "click WIDGET" (a widget's name or path), "pad BUTTON [FRAMES]" (a button of a virtual game controller,
// plugged in at the first such step, held for FRAMES frames, 2 unless given; names in ScriptPad), "shot FILE" (a PNG of the
// window), "quit". A scene or a waited-for widget not there within 600 frames or a widget to click not found fails the script.
// Blank lines and lines starting with # are skipped.
class AppScript {
public:
    struct Step {
        std::string verb;
        std::string argument;
        int line = 0;
    };

    static std::optional<AppScript> load(const std::string& path, std::string* error);
    static std::optional<AppScript> parse(const std::string& text, std::string* error);

    // Plays the script for the frame that has just run; false once it failed (see `error`).
    bool afterFrame(wd::InputSystem& input, wd::Renderer& renderer);
    bool finished() const { return next_ >= steps_.size(); }
    bool quitRequested() const { return quit_; }
    const std::string& error() const { return error_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    int waited_ = 0;
    int releaseKey_ = -1;
    std::unique_ptr<ScriptPad> pad_;
    int padPlugWait_ = 0;   // frames left for the game to open the controller just plugged in
    int padHeldFrames_ = 0; // frames left to hold padButton_
    wd::PadButton padButton_ = wd::PadButton::A;
    bool mouseDown_ = false;
    bool quit_ = false;
    std::string error_;
};
