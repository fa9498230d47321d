#pragma once

namespace scenes {

// The gameplay scene: the level the catalogue hub names (the first level when none is chosen),
// the doll, the run's camera and its HUD.
void buildGameplay();

} // namespace scenes
