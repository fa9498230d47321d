/*
 * Stores each pose relative to the parent and composes world values by walking up the parent
 * chain. The pose setters end in touch, which stamps the transform with a fresh number from a
 * global counter. A cached world value is stale once any stamp on its chain is higher, so moving a
 * parent needs no walk over its children. touch also lists changed transforms whose subtree is
 * watched, for takeChanged to hand over.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace wd {

namespace {
uint64_t gTransformChanges = 0; // main thread only
uint64_t gHierarchyChanges = 0;
std::vector<Transform*> gChanged; // watched subtrees changed since the last takeChanged
// Counts the living QuietScopes, so they may nest.
int gQuiet = 0;
} // namespace

Transform::QuietScope::QuietScope() { ++gQuiet; }
Transform::QuietScope::~QuietScope() { --gQuiet; }

Transform::~Transform() {
    // A listed pointer would dangle after this; the flag spares the search for the rest.
    if (changeListed_) gChanged.erase(std::remove(gChanged.begin(), gChanged.end(), this), gChanged.end());
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
}

// World pose under a parent is kept until this transform or an ancestor changes (each change
// takes a fresh number from the counter, so a later one is always above the number kept).
Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // If 7 was kept and an ancestor then changes as number 8, 8 > 7 and the position is composed
    // anew. A stamp of 0 always composes.
    if (positionStamp_ == 0 || version() > positionStamp_) {
        worldPosition_ = parent_->transformPoint(localPosition_);
        positionStamp_ = gTransformChanges;
    }
    return worldPosition_;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotationStamp_ == 0 || version() > rotationStamp_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationStamp_ = gTransformChanges;
    }
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse has to be applied from the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    touch();
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    // setPosition then setRotation, told once (physics writes every moving body back this way).
    if (parent_) {
        localPosition_ = parent_->inverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    touch();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    // Scale, then rotate, then move. With scale 2, a quarter turn about Z and position (5, 0, 0),
    // the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
    Vec3 p = localRotation_ * (local * localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Undoes transformPoint in reverse, from the outermost ancestor inwards.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Transform* Transform::parent() const { return parent_; }

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(this)) return; // would make a cycle
    // Read before detaching, since all three depend on the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Every new ancestor takes over the watchers of the whole moved subtree; detachFromParent
        // took them off the old ones.
        for (Transform* t = parent_; t; t = t->parent_) t->watchedBelow_ += watchedBelow_;
    }
    ++gHierarchyChanges;
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        // A world scale of 3 under a parent scale of 2 gives 1.5. Where the parent's scale is 0,
        // the world number is kept as it is.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    touch();
    owner_.onParentChanged();
}

void Transform::detachFromParent() {
    if (!parent_) return;
    // Needs the parent link, so it runs before parent_ is cleared.
    for (Transform* t = parent_; t; t = t->parent_) t->watchedBelow_ -= watchedBelow_;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // "Arm/Hand" looks for "Arm" here and leaves "Hand" for the next round. Of children with
        // the same name the first is taken, with no return to try another. An empty path gives
        // this transform itself.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: of three siblings, index 5 becomes 2, which is the last place.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::touch() {
    version_ = ++gTransformChanges;
    // Listed once until taken. In a quiet scope, equal counts mean that all watchers sit on this
    // transform itself, so nothing is listed; with watched_ 1 and watchedBelow_ 3, two watchers
    // further down still need to hear of it.
    if (watchedBelow_ > 0 && !changeListed_ && !(gQuiet > 0 && watchedBelow_ == watched_)) {
        changeListed_ = true;
        gChanged.push_back(this);
    }
}

void Transform::addWatched(int delta) {
    watched_ += delta;
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::takeChanged(std::vector<Transform*>& out) {
    out.clear();
    // The swap also passes the caller's old buffer back for reuse. Once handed over, a pointer is
    // no longer removed when its transform dies.
    out.swap(gChanged);
    for (Transform* t : out) t->changeListed_ = false;
}

uint64_t Transform::hierarchyChanges() { return gHierarchyChanges; }

uint64_t Transform::version() const {
    uint64_t v = version_;
    // The highest stamp on the chain is that of its latest change.
    for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->version_);
    return v;
}

} // namespace wd
