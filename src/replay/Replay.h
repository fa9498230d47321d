#pragma once
#include <optional>
#include <vector>

#include "replay/ReplayCurve.h"
#include "replay/ReplayEvent.h"

class Level;

// A recording: property curves and timed calls. `Level` is the scene's level during recording; it
// stays in the scene (a saved replay reads back without one). A file may hold null entries in its
// lists; they stay null (so writing the replay again keeps them) and playback passes over them.
struct Replay {
    std::vector<std::optional<ReplayCurve>> Curves;
    std::vector<std::optional<ReplayEvent>> Events;
    ::Level* Level = nullptr;
    // Slots a file fills with the very curve or call of an earlier slot; they are written shared
    // again while the two stay equal.
    wd::nrbf::SharedSlots SharedCurves, SharedEvents;
    // A file's null lists, kept null while they stay empty.
    bool CurvesIsNull = false, EventsIsNull = false;

    bool sameContent(const Replay& o) const {
        if (Curves.size() != o.Curves.size() || Events != o.Events || Level != o.Level || CurvesIsNull != o.CurvesIsNull ||
            EventsIsNull != o.EventsIsNull)
            return false;
        for (size_t i = 0; i < Curves.size(); ++i) {
            if (Curves[i].has_value() != o.Curves[i].has_value()) return false;
            if (Curves[i] && !Curves[i]->sameContent(*o.Curves[i])) return false;
        }
        return true;
    }
};
