/*
 * Owns the game objects and drives their components through waking, going live, starting,
 * updating, going dormant and destruction. Live components sit in live_ and in a list per update
 * hook, and remember their index there so they can leave without a search. Leaving only nulls the
 * slot, which keeps running dispatch loops valid; compaction closes the gaps when no dispatch is
 * under way. destroy flags its target at once and queues it, and flushDestroyed later runs the
 * callbacks and frees the memory.
 */
#include "platform/core/Scene.h"

#include "platform/base/Log.h"

#include <algorithm>

namespace wd {

Scene::~Scene() { destroyAll(); }

GameObject* Scene::createObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return raw;
}

// The order follows objects_, which releaseObject reshuffles, so it may differ from creation order
// once something was removed.
std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent_ && o->isAlive()) out.push_back(o.get());
    return out;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    GameObject* found = nullptr;
    forEachMatch(nameOrPath, [&](GameObject* g) {
        found = g;
        return true;
    });
    return found;
}

GameObject* Scene::findActive(std::string_view nameOrPath) const {
    GameObject* first = nullptr;
    GameObject* active = nullptr;
    forEachMatch(nameOrPath, [&](GameObject* g) {
        if (!first) first = g;
        if (g->activeInHierarchy()) active = g;
        return active != nullptr;
    });
    return active ? active : first;
}

// For "A/B/C", roots named "A" are asked for the child path "B/C", so each such root yields at
// most one match. A name without a slash matches at any depth.
void Scene::forEachMatch(std::string_view nameOrPath, const std::function<bool(GameObject*)>& visit) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (auto& o : objects_)
            if (!o->transform_.parent_ && o->isAlive() && o->name_ == rootName)
                if (GameObject* g = o->findChild(nameOrPath.substr(slash + 1)); g && visit(g)) return;
        return;
    }
    for (auto& o : objects_)
        if (o->isAlive() && o->name_ == nameOrPath && visit(o.get())) return;
}

// ---- lifecycle ----

void Scene::wake(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
        if (!c->isAlive() || c->owner_->destroyPending()) return; // awake may destroy its object
    }
    if (c->enabled_ && c->owner_->activeInHierarchy_ && !c->live_ && c->isAlive()) goLive(c);
}

namespace {
// The order fixes the list numbers that dispatch is called with: 0 for update, 1 for fixed update,
// 2 for late update.
constexpr uint8_t kListHooks[3] = {Component::kUpdateHook, Component::kFixedUpdateHook, Component::kLateUpdateHook};
}

void Scene::goLive(Component* c) {
    c->live_ = true;
    c->activeIndex_ = int32_t(live_.size());
    live_.push_back(c);
    for (int k = 0; k < 3; ++k) {
        if (!(c->hooks_ & kListHooks[k])) continue;
        c->hookIndex_[k] = int32_t(hooked_[k].size());
        hooked_[k].push_back(c);
    }
    // A component that goes dormant and returns before its start is queued twice; the started_
    // check in runPendingStarts skips the second entry.
    if (!c->started_) pendingStart_.push_back(c);
    c->onEnable();
}

void Scene::goDormant(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    if (c->activeIndex_ >= 0) {
        live_[size_t(c->activeIndex_)] = nullptr;
        ++holes_;
        c->activeIndex_ = -1;
        for (int k = 0; k < 3; ++k) {
            if (c->hookIndex_[k] < 0) continue;
            hooked_[k][size_t(c->hookIndex_[k])] = nullptr;
            c->hookIndex_[k] = -1;
        }
    }
    c->onDisable();
    // Compacts only when the holes exceed both 64 and a quarter of the list: 65 holes trigger it
    // at 259 entries, but not at 260.
    if (dispatching_ == 0 && holes_ > 64 && holes_ * 4 > live_.size()) compactLive();
}

void Scene::wakeTree(GameObject* object) {
    if (!object->activeInHierarchy_) return;
    // Components may be added while waking; index instead of iterating.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->isAlive()) wake(c);
        if (!object->isAlive()) return;
    }
    // A copy, since waking a child may change this object's child list under the loop.
    auto children = object->transform_.children_;
    for (Transform* child : children) wakeTree(&child->gameObject());
}

void Scene::endBuild(GameObject* root) {
    if (building_ > 0) --building_;
    // Builds nest: at depth 2 the inner call leaves 1 and wakes nothing, then the outer call
    // reaches 0 and wakes the tree under its root.
    if (building_ == 0 && root) wakeTree(root);
}

// Keeps the order of the survivors and rewrites their indices. It must not run inside a dispatch,
// whose loop position would then point at a different component.
void Scene::compactLive() {
    size_t out = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (Component* c = live_[i]) {
            c->activeIndex_ = int32_t(out);
            live_[out++] = c;
        }
    }
    live_.resize(out);
    holes_ = 0;
    for (int k = 0; k < 3; ++k) {
        auto& list = hooked_[k];
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (Component* c = list[i]) {
                c->hookIndex_[k] = int32_t(kept);
                list[kept++] = c;
            }
        }
        list.resize(kept);
    }
}

void Scene::runPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Swapped out because start may bring more components live; they land in the emptied queue
        // and start in the next round. A component that is dormant at its turn is dropped, and
        // goLive queues it again.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // Entries of components destroyed since they were queued have been removed.
            if (c->live_ && !c->started_ && !c->destroying_) {
                c->started_ = true;
                c->start();
            }
        }
    }
}

// Loops by index because a hook may grow the list and move its storage. A nested dispatch leaves
// the holes alone; only the outermost one closes them.
template <class F>
void Scene::dispatch(int list, F&& call) {
    ++dispatching_;
    auto& live = hooked_[list];
    const size_t n = live.size(); // components that go live during the loop wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = live[i];
        if (c && c->started_ && !c->destroying_) call(c);
    }
    --dispatching_;
    if (dispatching_ == 0 && holes_ > 0) compactLive();
}

void Scene::dispatchUpdate() {
    dispatch(0, [](Component* c) { c->update(); });
}
void Scene::dispatchFixedUpdate() {
    dispatch(1, [](Component* c) { c->fixedUpdate(); });
}
void Scene::dispatchLateUpdate() {
    dispatch(2, [](Component* c) { c->lateUpdate(); });
}

// ---- destruction ----

void Scene::markDestroying(GameObject* object) {
    object->destroying_ = true;
    for (auto& c : object->components_) {
        c->destroying_ = true;
        c->stopAllRoutines(); // a doomed object's routines end now, not at the end of the frame
    }
    for (Transform* child : object->transform_.children_) markDestroying(&child->gameObject());
}

// The whole subtree is flagged at once, so a later destroy of a child returns early and is not
// queued. The token tells flushDestroyed whether the object is already gone.
void Scene::destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    markDestroying(object);
    pendingObjectDestroy_.push_back({object, object->aliveToken()});
}

void Scene::destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    component->stopAllRoutines();
    pendingComponentDestroy_.push_back({component, component->aliveToken()});
}

void Scene::destroyComponentNow(Component* c) {
    // Going dormant first makes onDisable come before onDestroy. A component that never woke gets
    // no onDestroy.
    goDormant(c);
    c->stopAllRoutines();
    if (c->awoken_) c->onDestroy();
    c->stopAllRoutines(); // onDestroy may start one
    if (!c->started_) pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
}

void Scene::releaseObject(GameObject* object) {
    // Children first, so no transform outlives its parent.
    while (!object->transform_.children_.empty()) releaseObject(&object->transform_.children_.back()->gameObject());
    object->transform_.detachFromParent();
    size_t index = object->sceneIndex_;
    if (index < objects_.size() && objects_[index].get() == object) {
        // With 5 objects and index 1, the one in slot 4 moves to slot 1 and its sceneIndex_
        // becomes 1. The removed object dies last, once the list is consistent again.
        std::unique_ptr<GameObject> owned = std::move(objects_[index]);
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->sceneIndex_ = index;
        }
        objects_.pop_back();
        owned.reset();
    }
}

void Scene::destroyImmediate(GameObject* object) {
    if (!object) return;
    // An object that is already flagged does not return early, since flushDestroyed passes such
    // objects here.
    markDestroying(object);
    // Every component of the tree hears onDisable and onDestroy before any memory goes.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        for (Transform* child : g->transform_.children_) stack.push_back(&child->gameObject());
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) destroyComponentNow(g->components_[i].get());
    releaseObject(object);
}

void Scene::flushDestroyed() {
    // Destruction may ask for more destruction; loop until settled.
    while (!pendingObjectDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Taken out first, so component requests made by the callbacks go to the emptied queue and
        // are handled in the next pass.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& p : components) {
            if (!p.exists()) continue;
            Component* c = p.object;
            if (c->owner_->destroying_) continue; // goes with its object
            destroyComponentNow(c);
            c->owner_->forgetLookups();
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; }), list.end());
        }
        auto objects = std::move(pendingObjectDestroy_);
        pendingObjectDestroy_.clear();
        for (auto& p : objects)
            if (p.exists()) destroyImmediate(p.object);
    }
}

void Scene::destroyNonPersistent() {
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots())
        if (!root->persistent_) doomed.push_back(root);
    std::vector<std::weak_ptr<bool>> tokens;
    // Tokens are taken before anything is destroyed, because one root's callbacks may destroy a
    // later root and leave its pointer dangling. Only roots are asked about persistence, so a
    // persistent child goes with its root.
    for (GameObject* g : doomed) tokens.push_back(g->aliveToken());
    for (size_t i = 0; i < doomed.size(); ++i) {
        auto t = tokens[i].lock();
        if (t && *t) destroyImmediate(doomed[i]);
    }
}

// Persistent objects go too. The loop repeats because a callback may create new objects, and the
// lists are cleared only after the last one is gone.
void Scene::destroyAll() {
    while (!objects_.empty()) {
        std::vector<GameObject*> all = roots();
        if (all.empty()) all.push_back(objects_.back().get()); // objects mid-destruction
        for (GameObject* g : all) destroyImmediate(g);
    }
    pendingObjectDestroy_.clear();
    pendingComponentDestroy_.clear();
    pendingStart_.clear();
    live_.clear();
    for (auto& list : hooked_) list.clear();
    holes_ = 0;
}

} // namespace wd
