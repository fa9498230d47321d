/*
 * Declares a stateless front for PhysicsWorld, so callers need not hold a world pointer. Lookups
 * go through the private world() helper, and the defaults for masks and triggers are fixed here at
 * the call site. Overlap queries default to all layers, while rays skip the Ignore Raycast layer.
 */
#pragma once
#include "platform/physics/PhysicsWorld.h"

namespace wd {

// Static access to the current physics world for game code (each call logs an error and does
// nothing when no world runs).
class Physics {
public:
    // Reads as zero without a world, which a caller can't tell from a world that has no gravity.
    static Vec3 gravity();
    static void setGravity(const Vec3& g);
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);

    static std::vector<Collider*> overlapCircle(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // Bodies live in a plane, so a sphere is tested as the circle of the same radius and the z of
    // the center has no effect.
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide) {
        return overlapCircle(center, radius, mask, triggers);
    }
    // The first collider overlapCircle would list that `accept` takes, or null (see PhysicsWorld).
    template <class Accept>
    static Collider* firstOverlap(const Vec3& center, float radius, Accept&& accept, LayerMask mask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide) {
        // A template has to live in the header. `accept` is forwarded, not stored, and is not
        // called when no world runs.
        PhysicsWorld* w = world("firstOverlap");
        return w ? w->firstOverlap(center, radius, std::forward<Accept>(accept), mask, triggers) : nullptr;
    }
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              LayerMask mask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

private:
    static PhysicsWorld* world(const char* what);
};

} // namespace wd
