#pragma once
#include "platform/base/Assert.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <type_traits>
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
    // The hooks below that a component's class overrides, so the engine calls only those (found by
    // addComponent from the class; a component made any other way is asked for every hook).
    enum Hooks : uint8_t {
        kUpdateHook = 1,
        kFixedUpdateHook = 2,
        kLateUpdateHook = 4,
        kCollisionHooks = 8,
        kTriggerHooks = 16,
        kJointBreakHook = 32,
        kAllHooks = 63,
    };
    uint8_t hooks() const { return hooks_; }
    // The engine's own components that its systems pick out of an object's list without a cast.
    enum class EngineRole : uint8_t { None, Rigidbody, Collider };
    EngineRole engineRole() const { return engineRole_; }

    ~Component() override;

    GameObject& gameObject() const {
        WD_ASSERT(owner_, "a component is used only once it is attached to its object");
        return *owner_;
    }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lookups on the owner, its children and its parents.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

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
    void setEngineRole(EngineRole role) { engineRole_ = role; }

private:
    friend class GameObject;
    friend class Scene;
    void pruneRoutines();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;                   // onEnable ran and onDisable has not: it is in the update list
    int32_t activeIndex_ = -1;            // slot in the scene's update list
    int32_t hookIndex_[3] = {-1, -1, -1}; // slots in the scene's lists of update, fixedUpdate and lateUpdate
    uint8_t hooks_ = kAllHooks;
    EngineRole engineRole_ = EngineRole::None;
    std::vector<std::shared_ptr<RoutineRun>> routines_;
};

// The hooks class T overrides: a hook whose address still names Component's own is inherited
// untouched (one T cannot reach is counted as overridden).
template <class T>
constexpr uint8_t hooksOf() {
    using C = Component;
    constexpr bool update = requires { requires std::is_same_v<decltype(&T::update), void (C::*)()>; };
    constexpr bool fixed = requires { requires std::is_same_v<decltype(&T::fixedUpdate), void (C::*)()>; };
    constexpr bool late = requires { requires std::is_same_v<decltype(&T::lateUpdate), void (C::*)()>; };
    constexpr bool enter = requires { requires std::is_same_v<decltype(&T::onCollisionEnter), void (C::*)(const Collision&)>; };
    constexpr bool stay = requires { requires std::is_same_v<decltype(&T::onCollisionStay), void (C::*)(const Collision&)>; };
    constexpr bool exit = requires { requires std::is_same_v<decltype(&T::onCollisionExit), void (C::*)(const Collision&)>; };
    constexpr bool tEnter = requires { requires std::is_same_v<decltype(&T::onTriggerEnter), void (C::*)(Collider&)>; };
    constexpr bool tStay = requires { requires std::is_same_v<decltype(&T::onTriggerStay), void (C::*)(Collider&)>; };
    constexpr bool tExit = requires { requires std::is_same_v<decltype(&T::onTriggerExit), void (C::*)(Collider&)>; };
    constexpr bool joint = requires { requires std::is_same_v<decltype(&T::onJointBreak), void (C::*)(float)>; };
    uint8_t h = 0;
    if (!update) h |= C::kUpdateHook;
    if (!fixed) h |= C::kFixedUpdateHook;
    if (!late) h |= C::kLateUpdateHook;
    if (!(enter && stay && exit)) h |= C::kCollisionHooks;
    if (!(tEnter && tStay && tExit)) h |= C::kTriggerHooks;
    if (!joint) h |= C::kJointBreakHook;
    return h;
}

} // namespace wd
