#pragma once

// The moving hazards of a scene (arrows, blades, turrets, boxing gloves) that every run resets.
class ISceneHazards {
public:
    virtual ~ISceneHazards() = default;
    virtual void ResetSceneHazards() = 0;
};
