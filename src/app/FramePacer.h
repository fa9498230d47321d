#pragma once
#include <chrono>

// Holds the window loop to its frame rate when nothing else does (no vsync: the software
// renderer, a minimised window): after each frame it sleeps until the next frame is due, so a
// frame that took 3 ms of a 16.7 ms budget leaves the core idle for the rest. Deadlines follow a
// steady clock; a frame that runs late starts the count afresh instead of rushing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double framesPerSecond = 60);

    // Sleeps until the next frame is due (returns at once when it is already late).
    void waitForNextFrame();
    // A frame was just held by something else (presenting waited for the display): the next
    // frame is due one period from now.
    void restart();
    // The deadline of the next frame, and how long the last wait slept.
    Clock::time_point nextFrame() const { return next_; }
    Clock::duration lastSleep() const { return slept_; }

    // The next deadline after `now` for a loop due at `due`: one period on, or `now` when the loop
    // fell behind by more than a frame.
    static Clock::time_point following(Clock::time_point due, Clock::time_point now, Clock::duration period);

private:
    Clock::duration period_;
    Clock::time_point next_;
    Clock::duration slept_{0};
};
