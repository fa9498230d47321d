#pragma once
#include "replay/Replay.h"

// The moments of a replay worth showing again.
namespace ReplayHighlight {

// Record time of the run's biggest hit: where the score curve jumps most between two keys; 0
// for a replay without a score.
float biggestHit(const Replay& replay);

} // namespace ReplayHighlight
