#pragma once
#include "core/GameLayers.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

class PropPlacer;

// Taps on the level while props are being placed: the placer under the finger is chosen.
class IngameRaycastProp : public wd::Component {
public:
    wd::LayerMask propPlacerMask = wd::layerBit(GameLayers::PropPlacer);

    // The placer under the screen point (pixels, origin bottom-left) through the main camera is
    // chosen; returns it, or null when the tap met none.
    PropPlacer* InteractScreen(wd::Vec2 screenPoint);

    void update() override;
};
