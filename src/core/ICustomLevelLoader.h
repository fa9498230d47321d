#pragma once
#include "core/GameTypes.h"

class Level;
namespace wd {
class Transform;
}

// Turns the custom level of the play mode (being edited, or downloaded) into a playable level.
class ICustomLevelLoader {
public:
    virtual ~ICustomLevelLoader() = default;
    // The built level, or null when the play mode has no level to play.
    virtual Level* Load(PlayMode mode, wd::Transform* parent) = 0;
};
