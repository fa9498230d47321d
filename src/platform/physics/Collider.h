#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace wd {

class PhysicsWorld;
class Rigidbody;
class ShapeBuilder;

// The shape of an object for contacts, triggers and queries. A collider belongs to the nearest
// Rigidbody on its object or up its parent chain; without one it is fixed level geometry that
// still follows its transform when moved. Its size follows the transform's scale. Disabling the
// component (or its object) takes it out of the world. The layer is the object's layer.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    float friction() const { return friction_; }
    void setFriction(float friction); // >= 0, default 0.6; a pair uses sqrt(f1 * f2)
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness); // 0..1, default 0; a pair uses the larger

    // The layers whose colliders this one meets at all (every layer by default): a zone that only
    // cares for some keeps the world from tracking its overlaps with everything else.
    LayerMask contactLayers() const { return contactLayers_; }
    void setContactLayers(LayerMask layers);

    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (empty at the object's position while out of the world).
    Bounds bounds() const;
    // The point of the shape nearest to `worldPoint` (the point itself when inside).
    Vec3 closestPoint(const Vec3& worldPoint) const;
    bool inWorld() const { return !fixtures_.empty(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal.
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    uint32_t slot() const { return slot_; }
    uint64_t serial() const { return serial_; }
    uint64_t& queryStamp() { return queryStamp_; }

protected:
    Collider() { setEngineRole(EngineRole::Collider); }
    // Describes the shape in the object's local space; the base class places it in the world.
    virtual void buildShapes(ShapeBuilder& out) const = 0;
    // Subclasses call this when their shape parameters change.
    void shapeChanged();
    static bool finite(const Vec3& v);
    static bool finite(float v);

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    void attach();  // into the world: on its body or on a fixed body of its own
    void detach();  // out of the world
    void rebuild(); // new fixtures with the current shape, same body
    void createFixtures(b2Body* body);
    void destroyFixtures();
    void syncStatic();    // fixed geometry: follow the transform
    void syncPlacement(); // rebuild when the shape moved, scaled or changed body
    void measurePlacement(float out[6]) const;
    Rigidbody* nearestBody() const;
    void refilter();

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;    // the owning body component, or none
    b2Body* staticBody_ = nullptr; // own fixed body when there is no Rigidbody
    std::vector<b2Fixture*> fixtures_;
    bool trigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    int layer_ = 0;
    LayerMask contactLayers_ = kAllLayers;
    uint32_t slot_ = UINT32_MAX;
    uint64_t serial_ = 0;
    uint64_t syncedVersion_ = 0;
    float placement_[6] = {0, 0, 0, 0, 0, 0}; // local origin and axes in the body frame when built
    uint64_t queryStamp_ = 0;
    bool queued_ = false;   // waits in the world's list of colliders to look at before the next step
    bool onePiece_ = false; // one Box2D shape of one child: meets another collider through one contact at most
};

} // namespace wd
