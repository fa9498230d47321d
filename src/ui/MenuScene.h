#pragma once

namespace scenes {

// The main menu: play the first level, the editor and the replays, quit. Enter plays, Escape
// quits.
void buildMenu();

} // namespace scenes
