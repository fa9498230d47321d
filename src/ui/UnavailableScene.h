#pragma once
#include <string>

namespace scenes {

// The screen of a scene the game does not have yet: its title, a plain "not available yet" and a
// way back to the menu (the button, Escape or Backspace).
void buildUnavailable(const std::string& title);

} // namespace scenes
