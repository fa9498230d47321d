/*
 * Keeps an object's effective active state in step with its ancestors and attaches components to
 * it. Both setActive and a change of parent lead to one refresh, which wakes or quiets the
 * components through the scene and then goes down to the children. Creation, searches by name and
 * destruction are handed to the scene.
 */
#include "platform/core/GameObject.h"

#include "platform/base/Assert.h"
#include "platform/core/MainThread.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace wd {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

namespace {
uint64_t gLayerChanges = 0; // main thread only
} // namespace

void GameObject::setLayer(int layer) {
    // Setting the same layer again leaves the counter alone, so caches that watch it stay valid.
    if (layer == layer_) return;
    layer_ = layer;
    ++gLayerChanges;
}

uint64_t GameObject::layerChanges() { return gLayerChanges; }

GameObject* GameObject::create(std::string name, Transform* parent) {
    return Engine::current().scene().createObject(std::move(name), parent);
}

GameObject* GameObject::find(std::string_view nameOrPath) { return Engine::current().scene().find(nameOrPath); }
GameObject* GameObject::findActive(std::string_view nameOrPath) { return Engine::current().scene().findActive(nameOrPath); }

GameObject* GameObject::parent() const { return transform_.parent() ? &transform_.parent()->gameObject() : nullptr; }

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    transform_.setParent(parent ? &parent->transform_ : nullptr, keepWorld);
}

GameObject* GameObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    // A path that resolves to this object itself counts as not found.
    return t && t != &transform_ ? &t->gameObject() : nullptr;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void GameObject::onParentChanged() { refreshActive(); }

// An object is active when its own flag and its parent's effective state both are: activeSelf_
// true under an inactive parent gives false. An unchanged result ends the walk here, leaving the
// subtree as it is.
void GameObject::refreshActive() {
    bool parentActive = transform_.parent() ? transform_.parent()->gameObject().activeInHierarchy_ : true;
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    // Stored before anything is notified, because children read it from their parent and
    // startRoutine refuses new routines once it is false.
    activeInHierarchy_ = now;
    if (now) {
        if (!scene_->building()) {
            // Indexed, with the size read each time, because a component may attach others as it
            // wakes and so reallocate the list.
            for (size_t i = 0; i < components_.size(); ++i)
                if (components_[i]->isAlive()) scene_->wake(components_[i].get());
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            scene_->goDormant(c);
            c->stopAllRoutines(); // routines end with their object's activity
        }
    }
    auto children = transform_.children();
    for (Transform* child : children) child->gameObject().refreshActive();
}

void GameObject::destroy() { scene_->destroy(this); }

// Keeps one entry per type, overwriting one whose component has died. A null component records
// that none was found, so repeated misses skip the search too.
void GameObject::remember(const std::type_info* type, Component* component, void* found) const {
    for (Lookup& l : lookups_)
        if (l.type == type) {
            l = {type, component, found};
            return;
        }
    lookups_.push_back({type, component, found});
}

void GameObject::attach(std::unique_ptr<Component> component) {
    WD_ASSERT(MainThread::isMainThread(), "game objects change on the main thread only");
    Component* c = component.get();
    WD_ASSERT(c && !c->owner_, "a component belongs to one object, attached once");
    c->owner_ = this;
    // A remembered miss may be wrong now that there is a new component.
    lookups_.clear();
    components_.push_back(std::move(component));
    // An object already being destroyed still takes ownership, but the newcomer is marked as dying
    // too and is not woken.
    if (destroying_) {
        c->destroying_ = true;
        return;
    }
    if (activeInHierarchy_ && !scene_->building()) scene_->wake(c);
}

} // namespace wd
