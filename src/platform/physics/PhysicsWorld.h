#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

class b2World;
class b2Body;

namespace wd {

class Collider;
class Joint;
class Rigidbody;
class Transform;

// The physics of the running game: a Box2D world behind the Rigidbody, Collider and Joint
// components, stepped as an engine system. Each fixed step it picks up poses set on transforms,
// steps the world, writes the bodies' poses back, removes joints that broke, and then calls the
// components' contact, trigger and joint-break hooks (on the main thread, with the world
// unlocked, so callbacks may create and destroy anything).
//
// A test needs only: `Engine engine; auto& physics = engine.emplaceSystem<PhysicsWorld>();`.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world components join: the most recently made one still alive, or null.
    static PhysicsWorld* current();

    int order() const override { return -100; }
    void fixedStep(float dt) override;
    // Steps the world by `dt` seconds with everything fixedStep does.
    void step(float dt);

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g); // units / s^2, default (0, -9.81, 0)
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    void setIterations(int velocity, int position);

    // Layer rules: which layers collide with which (all by default). Symmetric.
    void setLayerCollision(int layerA, int layerB, bool collide);
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true) { setLayerCollision(layerA, layerB, !ignore); }
    bool layersCollide(int layerA, int layerB) const;
    LayerMask collisionMask(int layer) const;
    // Pairs of colliders that pass through each other.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoring(const Collider& a, const Collider& b) const;

    // Colliders whose shape overlaps the circle, in the order the world finds them, each once.
    std::vector<Collider*> overlapCircle(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) const {
        return overlapCircle(center, radius, mask, triggers);
    }
    // The first collider, in the order overlapCircle finds them, whose shape overlaps the circle and
    // that `accept` takes, or null: overlapCircle followed by a search, without listing the rest.
    // `accept` may also be asked about colliders that are only near the circle.
    template <class Accept>
    Collider* firstOverlap(const Vec3& center, float radius, Accept&& accept, LayerMask mask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide) const {
        return firstOverlap(center, radius, mask, triggers, &accept,
                            [](void* f, Collider& c) { return bool((*static_cast<std::remove_reference_t<Accept>*>(f))(c)); });
    }
    // The nearest hit along the ray within `maxDistance`; a shape that contains the origin is
    // not hit. False (and `hit` untouched) when nothing is hit.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide) const;
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every collider the ray meets, nearest first, each once.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;

    // True while Box2D is stepping (only this layer's own code runs then).
    bool isLocked() const;
    uint64_t stepCount() const { return stepCount_; }
    // Sub-steps the last step took (more than 1 when something moved too fast for one).
    int lastSubsteps() const { return lastSubsteps_; }
    size_t bodyCount() const { return bodies_.size(); }

    // Internal.
    b2World& box2d() { return *world_; }
    b2Body* groundBody() const { return ground_; }
    Collider* colliderInSlot(uint32_t slot, uint64_t serial) const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    class Listener;
    struct Events;

    void addBody(Rigidbody* body);
    void removeBody(Rigidbody* body);
    void addCollider(Collider* collider);
    void removeCollider(Collider* collider);
    void addJoint(Joint* joint);
    void removeJoint(Joint* joint);
    bool shouldCollide(const Collider& a, const Collider& b) const;
    Collider* firstOverlap(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers, void* accept,
                           bool (*call)(void*, Collider&)) const;
    // Bodies that may be awake, and the colliders whose placement may have changed: the only
    // ones a step looks at, so what sleeps costs nothing beyond Box2D's own work.
    void activate(Rigidbody* body);
    void noteAwake(b2Body* body);          // a Box2D body that is, or is about to be, awake
    Rigidbody* bodyOf(b2Body* body) const; // the component behind a Box2D body of this world
    void queueCollider(Collider* collider);
    void triggerChanged(Collider* collider);
    void takeTransformChanges();
    void queueSubtree(Transform& t);
    void orderBodies();
    void sortActive();
    void retireSleepers();

    void beforeStep(float dt);
    void afterSubstep(float dt);
    void afterStep(float dt);
    void gatherWoken();
    void collectStays();
    void updateKinematicTriggers();
    void deliverEvents();
    void writeBack();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Events> events_;
    b2Body* ground_ = nullptr;
    Vec3 gravity_{0, -9.81f, 0};
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    std::array<LayerMask, kLayerCount> layerMatrix_;
    std::vector<uint64_t> ignoredPairs_; // sorted keys of collider serial pairs

    std::vector<Rigidbody*> bodies_; // parents before children
    std::vector<Rigidbody*> active_; // every awake body (and some that just fell asleep), in body order
    std::vector<Rigidbody*> fresh_;  // bodies that joined active_ since the last step
    std::vector<Collider*> pendingColliders_;
    std::vector<Collider*> triggers_;
    std::vector<Transform*> changed_;
    bool ordersDirty_ = true;
    uint64_t hierarchySeen_ = 0;
    uint64_t layersSeen_ = 0;
    struct ColliderSlot {
        Collider* collider = nullptr;
        uint64_t serial = 0;
    };
    std::vector<ColliderSlot> colliderSlots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Joint*> joints_;
    uint64_t nextSerial_ = 1;
    uint64_t stepCount_ = 0;
    mutable uint64_t queryStamp_ = 0;
    int lastSubsteps_ = 1;
    bool stepping_ = false;
    PhysicsWorld* previous_ = nullptr;
};

} // namespace wd
