#pragma once
#include "content/Catalogue.h"

class GameController;

namespace content {

// Gravity of the game world, units / s^2 (one unit is half a metre).
inline constexpr float kGravity = -19.62f;

// The process-wide objects of the first scene: the catalogue hub, the player profile and the
// replay list (each only if it does not exist yet).
void bootGame(const Catalogue& catalogue);

// Builds the objects of a gameplay scene in the current scene: the physics world's rules, the
// game-time manager and the controller, which spawns the level of the catalogue hub and starts a
// run on its first frame.
GameController* buildGameplayScene();

} // namespace content
