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

    // Whether `t`'s position and rotation are kept in the space of the recorder's object `space`
    // (a body, which physics moves and may hand to another parent, or an object right below the
    // recorder or the scene's top) or in its parent's (a shape riding on a body, which then costs
    // two keys). Recording and playback ask the same question of the same scene.
    static bool InRecorderSpace(const wd::Transform& t, const wd::Transform& space);

protected:
    // A side-view object turns only about z and keeps its depth scale: it records fewer curves.
    virtual bool sideView() const { return false; }
};

// The same for side-view objects: rotation as z and w of the quaternion, scale as x and y.
class ReplayElement2D : public ReplayElement {
protected:
    bool sideView() const override { return true; }
};
