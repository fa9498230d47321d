/*
 * Recomputes the local scale from 1 on every late update, so nothing accumulates between frames;
 * without a main camera the last scale stays.
 */
#include "camera/KeepSizeWithCameraChange.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

void KeepSizeWithCameraChange::lateUpdate() {
    if (!isKeepSize) return;
    wd::Camera* main = wd::Camera::main();
    if (!main) return;
    scaleMultipliX = scaleMultipliY = scaleMultipliZ = 1;
    wd::Transform* ancestor = transform().parent();
    for (int i = 0; i < 3 && ancestor; ++i, ancestor = ancestor->parent()) {
        const wd::Vec3 s = ancestor->localScale();
        if (s.x != 0) scaleMultipliX /= s.x;
        if (s.y != 0) scaleMultipliY /= s.y;
        if (s.z != 0) scaleMultipliZ /= s.z;
    }
    const float size = main->orthographicSize;
    // With scaleMultipli 1, camera size 50 and one parent scaled 2, x becomes 50 * 0.5 / 25 = 1.
    transform().setLocalScale(
        wd::Vec3(scaleMultipli * size * scaleMultipliX / 25, scaleMultipli * size * scaleMultipliY / 25, scaleMultipli));
}
