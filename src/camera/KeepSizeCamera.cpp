/*
 * Clamps the camera's orthographic size on each update to the range from minimunDistance to
 * maxDistance, and does nothing without a camera.
 */
#include "camera/KeepSizeCamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void KeepSizeCamera::awake() { cam = getComponent<wd::Camera>(); }

void KeepSizeCamera::update() {
    if (!cam) return;
    if (cam->orthographicSize < minimunDistance) cam->orthographicSize = minimunDistance;
    else if (cam->orthographicSize > maxDistance) cam->orthographicSize = maxDistance;
}
