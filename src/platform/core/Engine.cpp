#include "platform/core/Engine.h"

#include "platform/base/Log.h"
#include "platform/core/MainThread.h"

#include <algorithm>
#include <cstdlib>

namespace wd {
namespace {
Engine* gCurrent = nullptr;
RoutineScheduler& fallbackScheduler() {
    static RoutineScheduler s; // for task coroutines awaited with no engine alive
    return s;
}
} // namespace

RoutineScheduler& routineScheduler() { return gCurrent ? gCurrent->routines() : fallbackScheduler(); }

Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
    MainThread::adoptCurrentThread();
}

Engine::~Engine() {
    scene_.destroyAll();
    MainThread::drain(); // continuations that still refer to this engine's routines
    systems_.clear();
    while (!ownedSystems_.empty()) ownedSystems_.pop_back(); // last added goes first
    gCurrent = previous_;
}

Engine& Engine::current() {
    if (!gCurrent) {
        Log::error("no engine is running");
        std::abort();
    }
    return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

void Engine::addSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(), [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void Engine::removeSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

template <class F>
void Engine::forEachSystem(F&& call) {
    // Game code reached from a system (physics callbacks, UI handlers) may add or remove systems:
    // walk a snapshot, skipping any removed on the way; one added starts with the next phase.
    const std::vector<EngineSystem*> snapshot = systems_;
    for (EngineSystem* s : snapshot)
        if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) call(s);
}

void Engine::runFrame(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    inFrame_ = true;
    TimeState& t = time_;
    t.frameCount++;
    t.realDeltaTime = float(realSeconds);
    t.realtime += realSeconds;
    t.unscaledDeltaTime = float(realSeconds);
    t.unscaledTime += realSeconds;
    const double gameDelta = std::min(realSeconds, double(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = float(gameDelta);
    t.time += gameDelta;
    t.accumulator += gameDelta;

    forEachSystem([](EngineSystem* s) { s->beginFrame(); });
    MainThread::drain();
    scenes_.advance();

    scene_.runPendingStarts();
    scene_.dispatchUpdate();
    routines_.runFrameWaits();

    runFixedSteps();

    scene_.runPendingStarts();
    scene_.dispatchLateUpdate();
    forEachSystem([](EngineSystem* s) { s->afterLateUpdate(); });
    forEachSystem([](EngineSystem* s) { s->render(); });

    routines_.runEndOfFrameWaits();
    t.endOfFrameCount++;
    forEachSystem([](EngineSystem* s) { s->endFrame(); });

    scene_.flushDestroyed();
    inFrame_ = false;
    scenes_.applyPendingSwitch();
}

void Engine::runFixedSteps() {
    TimeState& t = time_;
    const float frameDelta = t.deltaTime;
    int steps = 0;
    // The step length is read again before every step: it may change between steps.
    while (t.fixedDeltaTime > 0 && t.accumulator + 1e-9 >= t.fixedDeltaTime) {
        if (steps == t.maxFixedStepsPerFrame) {
            t.accumulator = 0; // too far behind: drop the rest instead of spiralling
            break;
        }
        const float dt = t.fixedDeltaTime;
        t.accumulator -= dt;
        t.fixedTime += dt;
        t.fixedStepCount++;
        t.inFixedStep = true;
        t.deltaTime = dt;
        scene_.runPendingStarts();
        scene_.dispatchFixedUpdate();
        forEachSystem([dt](EngineSystem* s) { s->fixedStep(dt); });
        routines_.runFixedStepWaits();
        t.inFixedStep = false;
        ++steps;
    }
    if (t.accumulator < 0) t.accumulator = 0;
    t.deltaTime = frameDelta;
}

} // namespace wd
