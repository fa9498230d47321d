/*
 * Finds the steepest rise between neighbouring score keys and returns the later key's time.
 */
#include "replay/ReplayHighlight.h"

namespace ReplayHighlight {

float biggestHit(const Replay& replay) {
    // Starting at 0 ignores falls; of equal jumps the first found wins.
    float when = 0, biggest = 0;
    for (const auto& curve : replay.Curves) {
        if (!curve || curve->Type != ReplayTypes::ScoreReplayElement) continue;
        for (size_t i = 1; i < curve->Keys.size(); ++i)
            if (const float jump = curve->Keys[i].Value - curve->Keys[i - 1].Value; jump > biggest) {
                biggest = jump;
                when = curve->Keys[i].Time;
            }
    }
    return when;
}

} // namespace ReplayHighlight
