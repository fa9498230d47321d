#pragma once
#include <vector>

#include "replay/ReplayCurve.h"
#include "replay/ReplayEvent.h"

class Level;

// A recording: property curves and timed calls. `Level` is the scene's level during recording; it
// stays in the scene (a saved replay reads back without one).
struct Replay {
    std::vector<ReplayCurve> Curves;
    std::vector<ReplayEvent> Events;
    ::Level* Level = nullptr;

    bool sameContent(const Replay& o) const {
        if (Curves.size() != o.Curves.size() || Events != o.Events || Level != o.Level) return false;
        for (size_t i = 0; i < Curves.size(); ++i)
            if (!Curves[i].sameContent(o.Curves[i])) return false;
        return true;
    }
};
