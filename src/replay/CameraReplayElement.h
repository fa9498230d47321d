#pragma once
#include "replay/BaseReplayElement.h"

// Records the zoom of the camera on its object.
class CameraReplayElement : public BaseReplayElement {
public:
    void PrepareToRecord(const ReplayManager& recorder) override;
};
