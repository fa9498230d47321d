/*
 * Keeps one deadline, next_, that sleeping moves on by a period and a present that really waited
 * sets afresh.
 */
#include "app/FramePacer.h"

#include <thread>

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))),
      next_(Clock::now() + period_) {}

FramePacer::Clock::time_point FramePacer::following(Clock::time_point due, Clock::time_point now, Clock::duration period) {
    // With a 16 ms period and a deadline at 100, now = 110 gives 116, but now = 120 gives 120.
    if (now > due + period) return now; // more than a frame late: no burst of frames to catch up
    return due + period;
}

void FramePacer::waitForNextFrame() {
    const Clock::time_point now = Clock::now();
    const Clock::time_point due = next_;
    slept_ = Clock::duration(0);
    if (due > now) {
        std::this_thread::sleep_until(due);
        slept_ = Clock::now() - now;
    }
    next_ = following(due, std::max(now, Clock::now()), period_);
}

void FramePacer::restart() {
    next_ = Clock::now() + period_;
    slept_ = Clock::duration(0);
}

void FramePacer::presented(Clock::duration took) {
    // At 60 frames a second a quarter is about 4.2 ms; one such present hands the pacing back to
    // the display.
    if (took >= period_ / 4) {
        quickPresents_ = 0;
        restart();
        return;
    }
    if (quickPresents_ < kQuickPresents) ++quickPresents_;
    if (pacingPresents()) waitForNextFrame();
    else restart();
}
