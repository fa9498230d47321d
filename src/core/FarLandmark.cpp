/*
 * Shrinks a placed object and pulls it towards the main camera each frame, always working from the
 * placement recorded in awake(), so that one frame's change never builds on another's.
 */
#include "core/FarLandmark.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

void FarLandmark::awake() {
    place_ = transform().position();
    scale_ = transform().localScale();
}

float FarLandmark::shrinkFor(float cameraSize) const {
    if (!(overviewSize > 0) || !(cameraSize > 0)) return 1;
    const float zoom = std::clamp(cameraSize / overviewSize, 0.02f, 1.0f);
    // With the default values a camera size of 10 gives 0.25^0.65, about 0.41.
    return std::pow(zoom, 1 - std::clamp(nearness, 0.0f, 1.0f));
}

void FarLandmark::lateUpdate() {
    wd::Camera* camera = wd::Camera::main();
    if (!camera) return;
    const float m = shrinkFor(camera->orthographicSize);
    // Drawn smaller about the camera's centre: it looks the same size from farther back.
    const wd::Vec3 eye = camera->transform().position();
    transform().setPosition({eye.x + (place_.x - eye.x) * m, eye.y + (place_.y - eye.y) * m, place_.z});
    transform().setLocalScale(scale_ * m);
}
