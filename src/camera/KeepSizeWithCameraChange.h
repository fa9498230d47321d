#pragma once
#include "platform/core/Component.h"

// Keeps its object's on-screen size while the main camera zooms: its scale follows the camera's
// orthographic size and undoes the scale of up to three ancestors.
class KeepSizeWithCameraChange : public wd::Component {
public:
    bool isKeepSize = true;
    float originSizeCam = 25;
    float scaleMultipliX = 1, scaleMultipliY = 1, scaleMultipliZ = 1;
    float scaleMultipli = 1;

    void awake() override { originSizeCam = 25; }
    void lateUpdate() override;
};
