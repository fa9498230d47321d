#pragma once
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <vector>

namespace wd {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour attached to a game object. The engine calls the lifecycle hooks on the main thread:
// awake once when its object first becomes active, onEnable / onDisable as it becomes active and
// enabled or stops being so, start before its first update, update / fixedUpdate / lateUpdate
// each frame or fixed step while active and enabled, onDestroy when it is destroyed.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lookups on the owner, its children and its parents.
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // Starts a routine owned by this component: it runs at once up to its first wait, and stops when
    // stopped by handle, by stopAllRoutines, or when this component or its object goes away.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    size_t runningRoutineCount() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}

    // Physics callbacks, raised after the physics step (types come from the physics layer).
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onJointBreak(float breakForce) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    void pruneRoutines();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;           // onEnable ran and onDisable has not: it is in the update list
    int32_t activeIndex_ = -1;    // slot in the scene's update list
    std::vector<std::shared_ptr<RoutineRun>> routines_;
};

} // namespace wd
