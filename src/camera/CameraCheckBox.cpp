/*
 * Counts presses and releases; once none is left, a routine ends camera moves a fixed step later,
 * unless a new press stops it first.
 */
#include "camera/CameraCheckBox.h"

#include "platform/core/Routine.h"

void CameraCheckBox::OnPress(bool isPress) {
    pressCount += isPress ? 1 : -1;
    if (corouDelaySet) {
        stopRoutine(corouDelaySet);
        corouDelaySet = 0;
    }
    if (pressCount <= 0) corouDelaySet = startRoutine(releaseAfterStep());
    else isAcceptCameraMove = true;
}

wd::Routine CameraCheckBox::releaseAfterStep() {
    co_await wd::nextFixedStep();
    isAcceptCameraMove = false;
    corouDelaySet = 0;
}
