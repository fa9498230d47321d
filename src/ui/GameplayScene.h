#pragma once
#include <string>

namespace scenes {

// The gameplay scene: the level the catalogue hub names (the first level when none is chosen),
// the doll, the run's camera and its HUD.
void buildGameplay();
// The next gameplay scene plays this hazard test level (a name from assets/data/test-levels).
// Throws content::ContentError for a name that is not one.
void playTestLevel(const std::string& name);

} // namespace scenes
