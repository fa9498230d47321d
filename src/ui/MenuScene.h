#pragma once

namespace scenes {

// The main menu: the main screen over the background crash, the level list, the statistics and
// the screens still to come, one shown at a time; the coin counter in the top right corner.
// Arrows and Return move through the buttons, Escape goes back (and asks before quitting).
void buildMenu();

} // namespace scenes
