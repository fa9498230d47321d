#pragma once
#include "platform/core/Math.h"
#include "platform/input/Key.h"

#include <optional>
#include <string>

namespace wd {

class GameObject;
class HeadlessDriver;
class InputSystem;

// Drives the UI the way a player would, for tests and scripted demos: finds widgets by name or
// path, and presses, drags and types into them through injected input and real frames.
class UIDriver {
public:
    UIDriver(HeadlessDriver& frames, InputSystem& input) : frames_(frames), input_(input) {}

    // The screen pixel (bottom-left origin) at the centre of a widget, if it exists and is shown.
    std::optional<Vec2> screenPointOf(const std::string& nameOrPath) const;
    static std::optional<Vec2> screenPointOf(GameObject* object);

    // Touch down and up on the widget (one frame each); false when it is not there.
    bool click(const std::string& nameOrPath);
    bool press(const std::string& nameOrPath);
    void release();
    // Presses on the widget, moves by `delta` screen pixels over `steps` frames, and releases.
    bool drag(const std::string& nameOrPath, Vec2 delta, int steps = 10, bool releaseAtEnd = true);
    // Clicks the input field, types the text (one frame), and optionally presses Return.
    bool type(const std::string& nameOrPath, const std::string& text, bool submit = false);
    void tapKey(Key key);

private:
    HeadlessDriver& frames_;
    InputSystem& input_;
    Vec2 pointer_{0, 0};
    bool down_ = false;
};

} // namespace wd
