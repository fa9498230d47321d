#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace wd {

class Scene;

// A node of the scene: a name, an active flag, a layer, a tag, a transform and components.
class GameObject : public Object {
public:
    // Creates an object in the current engine's scene (active, at the origin, under `parent`).
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first object in the scene with this name (active or not), or a '/' path from a root.
    static GameObject* find(std::string_view nameOrPath);
    // Of several objects of that name, the first one active in the hierarchy (see Scene::findActive).
    static GameObject* findActive(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Grows on every change of any object's layer (caches of layer rules look at it).
    static uint64_t layerChanges();
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    void setParent(GameObject* parent, bool keepWorld = true);
    // A descendant by name or by a '/' path of names.
    GameObject* findChild(std::string_view path) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Survives scene changes (only meaningful on a root object).
    bool persistent() const { return persistent_; }
    void setPersistent(bool persistent) { persistent_ = persistent; }

    // Destroys this object, its children and components at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroying_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        static_cast<Component*>(raw)->hooks_ = hooksOf<T>();
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        // Game code asks the same objects for the same types every step: the answer is kept until
        // a component is added or removed (a kept one that has since died is looked up again).
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_) {
            if (l.type != type) continue;
            if (!l.component) return nullptr;
            if (l.component->isAlive()) return static_cast<T*>(l.found);
            break;
        }
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (auto* t = dynamic_cast<T*>(c); t && t->isAlive()) {
                remember(type, c, t);
                return t;
            }
        }
        remember(type, nullptr, nullptr);
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->isAlive()) out.push_back(t);
        return out;
    }
    // Depth first, this object included.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then up the parent chain.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(Scene& scene, std::string name);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component);
    struct Lookup {
        const std::type_info* type;
        Component* component; // null: none of that type
        void* found;          // the component as that type
    };
    void remember(const std::type_info* type, Component* component, void* found) const;
    void forgetLookups() { lookups_.clear(); }
    void onParentChanged();
    void refreshActive();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    size_t sceneIndex_ = 0;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return owner_->getComponentInParent<T>();
}

} // namespace wd
