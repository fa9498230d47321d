/*
 * Checks that the engine copes with its list of systems changing while a frame is walking through
 * it. Systems added during a phase are first called in a later one, and a system removed in a
 * frame gets no further calls.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace wd;

namespace {

struct Counter : EngineSystem {
    int frames = 0, steps = 0;
    void beginFrame() override { ++frames; }
    void fixedStep(float) override { ++steps; }
};

// Adds systems from inside each phase, as game code reached from physics callbacks may do.
struct Spawner : EngineSystem {
    Engine* engine = nullptr;
    int added = 0;
    void spawn() {
        // The counter goes on rising after the fortieth system, so it counts calls and only the
        // first 40 add anything.
        if (added++ < 40) engine->emplaceSystem<Counter>();
    }
    void fixedStep(float) override { spawn(); }
    void render() override { spawn(); }
    void endFrame() override { spawn(); }
};

} // namespace

TEST(EngineSystems, SystemsAddedDuringAPhaseJoinFromTheNextOne) {
    Engine engine;
    auto& spawner = engine.emplaceSystem<Spawner>();
    spawner.engine = &engine;
    engine.runFrame(0.02);
    // A frame of 0.02 s holds one fixed step, so fixedStep, render and endFrame each spawn once.
    EXPECT_EQ(spawner.added, 3);
    Counter* first = engine.findSystem<Counter>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frames, 0) << "added after this frame's beginFrame";
    EXPECT_EQ(first->steps, 0) << "added during the step: not called in it";
    for (int i = 0; i < 20; ++i) engine.runFrame(0.02);
    EXPECT_EQ(first->frames, 20);
    EXPECT_EQ(first->steps, 20);
}

TEST(EngineSystems, ASystemRemovedMidFrameIsNotCalledAgain) {
    struct Remover : EngineSystem {
        Engine* engine = nullptr;
        EngineSystem* victim = nullptr;
        // The lower order runs first, so the victim is removed before its own beginFrame although
        // it was added earlier.
        int order() const override { return -1; }
        void beginFrame() override { engine->removeSystem(victim); }
    };
    Engine engine;
    Counter counter;
    Remover remover;
    remover.engine = &engine;
    remover.victim = &counter;
    engine.addSystem(&counter);
    engine.addSystem(&remover);
    engine.runFrame(0.02);
    EXPECT_EQ(counter.frames, 0);
    EXPECT_EQ(counter.steps, 0);
    // The engine holds pointers to these locals, which are destroyed before it, so the remover
    // must be taken out here. The counter is already gone from the list.
    engine.removeSystem(&remover);
}
