#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

namespace wd::cloud {

// Whether a request body keeps up a minimum rate: every window must bring at least
// `bytesPerSecond × window` bytes (or the rest of the body, when that is less). A slow but steady
// upload of any size goes through; a trickle is caught within a window or two. Time the server
// spends on the body (storing a piece) is not the client's and can be left out.
class BodyPace {
public:
    using Clock = std::chrono::steady_clock;

    BodyPace(uint64_t bytesPerSecond, std::chrono::milliseconds window)
        : window_(window), perWindow_(uint64_t(double(bytesPerSecond) * std::chrono::duration<double>(window).count())) {}

    // The body begins now; `remaining` is its length when announced.
    void start(Clock::time_point now, std::optional<uint64_t> remaining) {
        remaining_ = remaining;
        openWindow(now);
    }
    void arrived(uint64_t bytes, Clock::time_point now) {
        got_ += bytes;
        if (remaining_) *remaining_ -= std::min(*remaining_, bytes);
        if (got_ >= needed_) openWindow(now);
    }
    // The time between these does not count.
    void pause(Clock::time_point now) { pausedAt_ = now; }
    void resume(Clock::time_point now) { windowStart_ += now - pausedAt_; }

    // When the current window ends: the body is too slow if it is still unfinished then (never,
    // when any rate will do).
    Clock::time_point deadline() const { return perWindow_ == 0 ? Clock::time_point::max() : windowStart_ + window_; }

private:
    void openWindow(Clock::time_point now) {
        windowStart_ = now;
        got_ = 0;
        needed_ = remaining_ ? std::min(perWindow_, *remaining_) : perWindow_;
    }

    std::chrono::milliseconds window_;
    uint64_t perWindow_;
    std::optional<uint64_t> remaining_;
    Clock::time_point windowStart_, pausedAt_;
    uint64_t got_ = 0, needed_ = 0;
};

} // namespace wd::cloud
