#pragma once

namespace scenes {

// The first scene: makes the long-lived managers and opens the menu two seconds later, showing
// the game's name meanwhile.
void buildFirst();

} // namespace scenes
