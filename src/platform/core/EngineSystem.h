#pragma once

namespace wd {

// A subsystem that takes part in the frame (physics, rendering, input, network polling). Systems
// run in the order of `order()`, lower first, at their points of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    virtual void beginFrame() {}        // before Update: input, network polling
    virtual void fixedStep(float dt) {} // after FixedUpdate: the physics step and its callbacks
    virtual void afterLateUpdate() {}   // after LateUpdate: transform-follows, camera work
    virtual void render() {}            // drawing
    virtual void endFrame() {}          // after end-of-frame routines, before destruction
};

} // namespace wd
