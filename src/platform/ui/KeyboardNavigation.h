#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Key.h"

#include <vector>

namespace wd {

class Button;
class InputSystem;

// Marks a part of the UI that takes the keyboard for itself while it is shown (a message box over
// a menu, a loading overlay): only the buttons under the front-most shown scope can be reached.
class NavigationScope : public Component {
public:
    static const std::vector<NavigationScope*>& all();
    // The depth of the scope: that of its own widget, else the highest under it.
    int depth() const;
    void onEnable() override;
    void onDisable() override;
};

// Moves a focus through the shown buttons with the arrow keys or a controller's d-pad and left
// stick (held, they step on after 0.4 s and then every 0.12 s; Tab and Shift+Tab go in reading
// order) and presses the focused one with Return or A: down while the key is held, a click when it
// comes up. So every screen works from the keyboard and from a controller as well as with the
// mouse. The UI system runs it each frame after the touches; screens may set the focus when they
// open.
class KeyboardNavigation {
public:
    static Button* focused();
    static void focus(Button* button);
    static void clearFocus() { focus(nullptr); }

    // The buttons the keys can reach now, in reading order (top to bottom, left to right).
    static std::vector<Button*> reachable();
    // The reachable button that lies next from `from` in `direction` (unit axis), or null.
    static Button* neighbour(Button* from, Vec2 direction);

    // Keys a screen uses for itself (the run's pose keys): they do not move the focus while taken.
    static void setKeysTaken(std::vector<Key> keys);

    // Reads the keys of the frame; nothing while a text input takes the keys.
    static void update(InputSystem& input, bool textInputSelected);
};

} // namespace wd
