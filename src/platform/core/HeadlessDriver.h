#pragma once
#include <functional>

namespace wd {

class Engine;

// Runs the engine without a window: every frame takes the same fixed length of (virtual) real
// time, so tests and headless runs repeat exactly.
class HeadlessDriver {
public:
    explicit HeadlessDriver(Engine& engine, double frameSeconds = 1.0 / 60.0) : engine_(engine), frameSeconds_(frameSeconds) {}

    void step(int frames = 1);
    // Advances whole frames until `seconds` of real time have passed.
    void advanceSeconds(double seconds);
    // Steps until the condition holds or `maxFrames` ran; true if it held.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 100000);

    double frameSeconds() const { return frameSeconds_; }
    void setFrameSeconds(double s) { frameSeconds_ = s; }

    // Runs before each frame: where a test hands the engine the events a window would poll.
    std::function<void()> beforeFrame;

private:
    void runFrame();
    Engine& engine_;
    double frameSeconds_;
};

} // namespace wd
