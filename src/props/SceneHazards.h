#pragma once
#include "core/ISceneHazards.h"
#include "platform/core/Component.h"

// Puts the scene's moving hazards back at every reset of the level: arrows and blades gone,
// turrets and arrow showers armed again, boxing gloves re-armed, cannons reloaded. The first hazard that needs it
// creates it; it is the ISceneHazards provider while it lives.
class SceneHazards : public wd::Component, public ISceneHazards {
public:
    // The scene's provider, made on first use.
    static SceneHazards& ensure();

    void ResetSceneHazards() override;

    void awake() override;
    void onDestroy() override;
};
