#pragma once
#include "replay/BaseReplayElement.h"

// Records its object's local transform and, when it has one, its sprite's colour.
class ReplayElement : public BaseReplayElement {
public:
    bool _recordPosition = true;
    bool _recordRotation = true;
    bool _recordScale = true;
    bool _recordSpriteColor = true;

    void PrepareToRecord(const ReplayManager& recorder) override;

protected:
    // A side-view object turns only about z and keeps its depth scale: it records fewer curves.
    virtual bool sideView() const { return false; }
};

// The same for side-view objects: rotation as z and w of the quaternion, scale as x and y.
class ReplayElement2D : public ReplayElement {
protected:
    bool sideView() const override { return true; }
};
