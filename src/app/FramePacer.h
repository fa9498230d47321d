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
    // A frame was just presented to a display that should hold presents to its refreshes, and
    // presenting took `took`. While presents wait, they pace the loop; once several in a row
    // have returned at once (a virtual display, a driver that ignores vsync), the pacer holds
    // the loop to its rate instead, so a loop never runs flat out.
    void presented(Clock::duration took);
    // True while presents do not wait for the display (the pacer holds the loop).
    bool pacingPresents() const { return quickPresents_ >= kQuickPresents; }
    static constexpr int kQuickPresents = 5;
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
    int quickPresents_ = 0; // presents in a row that returned within a quarter of a period
};
