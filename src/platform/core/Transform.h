#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace wd {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. World values are composed
// through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    float localAngleZ() const { return wd::angleZ(localRotation_); }
    void setLocalAngleZ(float degrees) { setLocalRotation(rotationZ(degrees)); }

    // World values.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    float angleZ() const { return wd::angleZ(rotation()); }
    void setAngleZ(float degrees) { setRotation(rotationZ(degrees)); }
    // The scale along the object's own axes as seen in the world (product of the chain's scales).
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Hierarchy.
    Transform* parent() const;
    // Re-parents; with `keepWorld` the world pose stays as it was (as closely as scale allows).
    void setParent(Transform* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t index) const { return children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* root();

    // Grows on every change to this transform or an ancestor's, so caches (physics, rendering) can
    // tell when a pose was set from outside.
    uint64_t version() const;

    // Change notification for caches that must not poll every transform (physics): a watched
    // transform, or any ancestor of one, lands in a shared list of changed transforms when it
    // changes. Watching counts; each watch() needs its unwatch().
    void watch() { addWatched(1); }
    void unwatch() { addWatched(-1); }
    bool isWatched() const { return watched_ > 0; }
    // Some watched transform of this subtree (this one included).
    bool hasWatchedBelow() const { return watchedBelow_ > 0; }
    // Hands over the transforms changed since the last call (each once) and empties the list.
    static void takeChanged(std::vector<Transform*>& out);
    // Grows whenever a transform changes its parent.
    static uint64_t hierarchyChanges();
    // While one lives, a change to a transform whose subtree holds no other watched transform is
    // not listed: its own watcher makes the change and needs no word of it.
    class QuietScope {
    public:
        QuietScope();
        ~QuietScope();
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;
    };

private:
    friend class GameObject;
    friend class Scene;
    void detachFromParent();
    void touch();
    void addWatched(int delta);

    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable uint64_t positionStamp_ = 0, rotationStamp_ = 0; // 0: not kept
    int watched_ = 0;                                        // watchers of this transform
    int watchedBelow_ = 0;                                   // watchers of this transform and its descendants
    bool changeListed_ = false;
};

} // namespace wd
