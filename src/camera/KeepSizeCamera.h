#pragma once
#include "platform/core/Component.h"

namespace wd {
class Camera;
}

// Keeps its camera's orthographic size between two bounds, whatever zoomed it.
class KeepSizeCamera : public wd::Component {
public:
    wd::Camera* cam = nullptr;
    float minimunDistance = 5;
    float maxDistance = 60;

    void awake() override;
    void update() override;
};
