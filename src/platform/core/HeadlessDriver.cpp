/*
 * Drives the engine by hand in frames of fixed length; the public stepping methods all go through
 * runFrame, which calls beforeFrame, if set, first.
 */
#include "platform/core/HeadlessDriver.h"

#include "platform/core/Engine.h"

#include <cmath>

namespace wd {

void HeadlessDriver::runFrame() {
    if (beforeFrame) beforeFrame();
    engine_.runFrame(frameSeconds_);
}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) runFrame();
}

void HeadlessDriver::advanceSeconds(double seconds) {
    // The 1e-9 absorbs division noise: 3.0000000001 gives 3 frames, while 2.5 still gives 3.
    int frames = int(std::ceil(seconds / frameSeconds_ - 1e-9));
    step(frames);
}

bool HeadlessDriver::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        runFrame();
    }
    return condition();
}

} // namespace wd
