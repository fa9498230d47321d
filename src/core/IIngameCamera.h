#pragma once
#include "platform/core/Math.h"

namespace wd {
class Transform;
}

// The follow camera of a run: what the controller and the level tell it before a run.
class IIngameCamera {
public:
    virtual ~IIngameCamera() = default;
    virtual void setPropsView(bool on) = 0;
    virtual void setMapView(bool on) = 0;
    virtual void addPropPlacer(wd::Transform* placer) = 0;
    virtual void setOverview(const wd::Vec3& position, float size) = 0;
    virtual void ChooseProp(wd::Transform* placer) = 0;
    virtual void DonePlaceProp() = 0;
    // Shakes the view for `duration` seconds of game time with `strength` (0.5 for an explosive's
    // blast, 1 for the bomb and missile kits). A camera that does not shake ignores it.
    virtual void Shake(float /*duration*/, float /*strength*/) {}
    // The big hit of a run (a bone break, a part torn off): a short shake and a brief zoom
    // towards the doll, unless the player turned it off.
    virtual void Punch() {}
};
