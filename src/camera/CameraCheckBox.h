#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UIEvents.h"

// The background touch catcher: a camera drag is honoured only while a press that began on this
// widget is held, and for one physics step after the last one ends (so the release's own move
// still counts).
class CameraCheckBox : public wd::Component, public wd::UIEventHandler {
public:
    bool isAcceptCameraMove = false;
    int pressCount = 0;
    wd::RoutineHandle corouDelaySet = 0;

    void OnPress(bool isPress);
    void onPress(bool pressed, const wd::PointerEvent&) override { OnPress(pressed); }

private:
    wd::Routine releaseAfterStep();
};
