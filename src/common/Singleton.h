#pragma once
#include "platform/core/GameObject.h"

// The single-instance bases of the game's managers. Each derived class has one live instance,
// reached through its static accessor; a second instance destroys its whole object at once and does
// nothing else. An instance whose object was destroyed counts as absent.
//
// The bases own `awake`; derived classes put their own wake-up work in `onAwake`, which runs only
// on the instance that was kept.

namespace detail {

template <class T>
struct SingleInstance {
    static inline wd::Ref<T> instance;

    // True when `self` became the instance; otherwise its object is destroyed.
    static bool claim(T* self) {
        T* live = instance.get();
        if (live && live != self) {
            self->gameObject().destroy();
            return false;
        }
        instance.reset(self);
        return true;
    }
    static void release(T* self) {
        if (instance.get() == self || !instance.get()) instance.reset();
    }
};

inline void surviveSceneChanges(wd::GameObject& object) {
    object.setParent(nullptr, true);
    object.setPersistent(true);
}

} // namespace detail

// Survives scene changes only when `dontDestroyOnLoad` is set (set it before the object wakes,
// e.g. in the template's builder).
template <class T>
class Singleton : public wd::Component {
public:
    bool dontDestroyOnLoad = false;

    static T* gInstance() { return detail::SingleInstance<T>::instance.get(); }

    virtual void LoadOnceTime() {}

    void awake() final {
        if (!detail::SingleInstance<T>::claim(static_cast<T*>(this))) return;
        LoadOnceTime();
        if (dontDestroyOnLoad) detail::surviveSceneChanges(gameObject());
        onAwake();
    }
    void onDestroy() override { detail::SingleInstance<T>::release(static_cast<T*>(this)); }

protected:
    virtual void onAwake() {}
};

// Always survives scene changes.
template <class T>
class GameSingleton : public wd::Component {
public:
    static T* Instance() { return detail::SingleInstance<T>::instance.get(); }

    virtual void LoadOnceTime() {}

    void awake() final {
        if (!detail::SingleInstance<T>::claim(static_cast<T*>(this))) return;
        LoadOnceTime();
        detail::surviveSceneChanges(gameObject());
        onAwake();
    }
    void onDestroy() override { detail::SingleInstance<T>::release(static_cast<T*>(this)); }

protected:
    virtual void onAwake() {}
};

// Lives and dies with its scene; no once-only hook.
template <class T>
class MonoSingleton : public wd::Component {
public:
    static T* Instance() { return detail::SingleInstance<T>::instance.get(); }

    void awake() final {
        if (!detail::SingleInstance<T>::claim(static_cast<T*>(this))) return;
        onAwake();
    }
    void onDestroy() override { detail::SingleInstance<T>::release(static_cast<T*>(this)); }

protected:
    virtual void onAwake() {}
};
