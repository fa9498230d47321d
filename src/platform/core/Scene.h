#pragma once
#include "platform/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wd {

// Owns every game object of the running game and dispatches the per-frame calls to the active,
// enabled components. Destruction asked for during a frame happens at its end.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> roots() const;
    GameObject* find(std::string_view nameOrPath) const;
    // Like find, but of several objects of that name or path the first one active in the
    // hierarchy (a screen's button rather than the same-named one of a hidden panel).
    GameObject* findActive(std::string_view nameOrPath) const;
    size_t objectCount() const { return objects_.size(); }

    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->isAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->template getComponents<T>()) out.push_back(t);
        }
        return out;
    }

    void destroy(GameObject* object);
    void destroy(Component* component);
    void destroyImmediate(GameObject* object);
    // Ends every destruction asked for so far (the engine calls this at the end of each frame).
    void flushDestroyed();
    // Destroys every root object that is not persistent (a scene change), at once.
    void destroyNonPersistent();
    void destroyAll();

    // Building a tree from a template: components added while building wake only when it ends,
    // so each awake can see the whole tree.
    void beginBuild() { ++building_; }
    void endBuild(GameObject* root);
    bool building() const { return building_ > 0; }

    // Frame dispatch.
    void runPendingStarts();
    void dispatchUpdate();
    void dispatchFixedUpdate();
    void dispatchLateUpdate();
    size_t liveComponentCount() const { return live_.size() - holes_; }

private:
    // Calls `visit` on each object that nameOrPath names, in creation order, until it answers true.
    void forEachMatch(std::string_view nameOrPath, const std::function<bool(GameObject*)>& visit) const;
    friend class GameObject;
    friend class Component;

    void wake(Component* c);
    void goLive(Component* c);
    void goDormant(Component* c);
    void wakeTree(GameObject* object);
    void markDestroying(GameObject* object);
    void destroyComponentNow(Component* c);
    void releaseObject(GameObject* object);
    void compactLive();
    template <class F>
    void dispatch(int list, F&& call);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> live_;
    // The live components whose class overrides update, fixedUpdate or lateUpdate, in live_'s
    // order (holes where one left), so the frame calls no empty hook.
    std::vector<Component*> hooked_[3];
    size_t holes_ = 0;
    int dispatching_ = 0;
    std::vector<Component*> pendingStart_;
    template <class T>
    struct Pending {
        T* object;
        std::weak_ptr<bool> token; // expired once the object's memory is gone
        bool exists() const {
            auto t = token.lock();
            return t && *t;
        }
    };
    std::vector<Pending<GameObject>> pendingObjectDestroy_;
    std::vector<Pending<Component>> pendingComponentDestroy_;
    int building_ = 0;
};

} // namespace wd
