#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <memory>
#include <vector>

namespace wd {

// The running game: its scene, clocks, routines, subsystems and scene registry. One lives at a
// time (tests make a fresh one each); game code reaches it through Engine::current().
//
// A frame: systems' beginFrame (input, network) and main-thread work -> pending starts -> Update
// -> routines waiting on frames and time -> fixed steps (FixedUpdate, systems' fixedStep with
// the physics step and its callbacks, routines waiting for the next fixed step) -> LateUpdate ->
// rendering -> routines waiting for the end of the frame -> delayed destruction -> scene change.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Scene& scene() { return scene_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }

    // A system the caller keeps alive for as long as it is added.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    // A system the engine owns; it outlives every game object.
    template <class T, class... Args>
    T& emplaceSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        ownedSystems_.push_back(std::move(owned));
        addSystem(&ref);
        return ref;
    }
    template <class T>
    T* findSystem() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Runs one frame that took `realSeconds` of wall-clock time.
    void runFrame(double realSeconds);
    bool inFrame() const { return inFrame_; }

    // Asks the desktop loop to end after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void runFixedSteps();
    template <class F>
    void forEachSystem(F&& call);

    // Order matters: the scene goes before the scheduler its components stop routines in.
    TimeState time_;
    RoutineScheduler routines_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    SceneManager scenes_;
    Scene scene_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

} // namespace wd
