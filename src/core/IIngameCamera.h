#pragma once
#include "platform/core/Math.h"

namespace wd { class Transform; }

// The follow camera of a run: what the controller, the level and the hazards tell it.
class IIngameCamera {
public:
    virtual ~IIngameCamera() = default;
    virtual void setPropsView(bool on) = 0;
    virtual void setMapView(bool on) = 0;
    virtual void addPropPlacer(wd::Transform* placer) = 0;
    virtual void setOverview(const wd::Vec3& position, float size) = 0;
    virtual void ChooseProp(wd::Transform* placer) = 0;
    virtual void DonePlaceProp() = 0;
    // Shakes the view by up to `strength` world units for `duration` seconds of game time.
    virtual void Shake(float duration, float strength) = 0;
};
