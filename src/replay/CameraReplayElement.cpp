/*
 * Records one curve, the camera's orthographic size, and records nothing when the object has no
 * camera. The sampler remembers the last size it read, so a camera destroyed during the run
 * continues its curve level instead of dropping to zero.
 */
#include "replay/CameraReplayElement.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "replay/ReplayManager.h"

void CameraReplayElement::PrepareToRecord(const ReplayManager& recorder) {
    _curves.clear();
    wd::Camera* camera = getComponent<wd::Camera>();
    if (!camera) return;
    wd::Ref<wd::Camera> live(camera);
    addCurve(
        recorder.PathOf(transform()), ReplayTypes::Camera, "orthographic size",
        [live, last = 0.0f]() mutable {
            if (wd::Camera* c = live.get()) last = c->orthographicSize;
            return last;
        },
        0.005f);
}
