#pragma once
#include "core/IIngameCamera.h"
#include "platform/core/Component.h"

namespace wd {
class GameObject;
}

// The camera of a run: keeps the doll in view, smoothly, before and during the run. It is the
// IIngameCamera provider of the gameplay scene.
class IngameCamera : public wd::Component, public IIngameCamera {
public:
    // The scene's main camera object with this component.
    static IngameCamera* create();

    void start() override;
    void onDestroy() override;
    void lateUpdate() override;

    void setPropsView(bool on) override { propsView_ = on; }
    void setMapView(bool on) override { mapView_ = on; }
    void addPropPlacer(wd::Transform*) override {}
    void setOverview(const wd::Vec3& position, float size) override {
        overviewPosition_ = position;
        overviewSize_ = size;
    }
    void ChooseProp(wd::Transform*) override {}
    void DonePlaceProp() override {}

private:
    bool snapped_ = false;
    bool propsView_ = false;
    bool mapView_ = false;
    wd::Vec3 overviewPosition_{0, 0, -10};
    float overviewSize_ = 10;
};
