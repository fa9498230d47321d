#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// A landmark far behind the level (a mountain, a cloud). Seen from the level's overview it stands
// where the level put it; as the camera closes in it grows and slides by less than the level does,
// as far things do, so a close camera never looks into the side of a mountain or its snow.
class FarLandmark : public wd::Component {
public:
    // How much of the camera's zoom it takes: 1 stands in the level, 0 keeps its size on screen.
    float nearness = 0.35f;
    // The camera size (half its height in units) at which it stands as placed.
    float overviewSize = 40;

    // The share of its placed size it shows to a camera of `cameraSize`: 1 at the overview's size
    // and beyond, less the closer the camera comes.
    float shrinkFor(float cameraSize) const;

    void awake() override;
    void lateUpdate() override;

private:
    wd::Vec3 place_{0, 0, 0};
    wd::Vec3 scale_{1, 1, 1};
};
