/*
 * Forwards static calls from game code to the PhysicsWorld that is current at the time of the
 * call. Each call looks the world up afresh through world(), so nothing is cached when worlds are
 * replaced. Without a world the call logs its name and returns a neutral value: zero, false or an
 * empty list.
 */
#include "platform/physics/Physics.h"

#include "platform/base/Log.h"

namespace wd {

// The `what` text goes into the log, so it should name the public call that failed.
PhysicsWorld* Physics::world(const char* what) {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w) Log::error(std::string("physics: ") + what + " with no physics world running");
    return w;
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = world("gravity");
    return w ? w->gravity() : Vec3(0);
}

void Physics::setGravity(const Vec3& g) {
    if (PhysicsWorld* w = world("setGravity")) w->setGravity(g);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = world("ignoreCollision")) w->ignoreCollision(a, b, ignore);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = world("ignoreLayerCollision")) w->ignoreLayerCollision(a, b, ignore);
}

// The world stores which layers collide, so the answer is inverted here. Without a world it is
// false, the same as for a pair that is not ignored.
bool Physics::getIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = world("getIgnoreLayerCollision");
    return w && !w->layersCollide(a, b);
}

std::vector<Collider*> Physics::overlapCircle(const Vec3& center, float radius, LayerMask mask, QueryTriggers t) {
    PhysicsWorld* w = world("overlapCircle");
    return w ? w->overlapCircle(center, radius, mask, t) : std::vector<Collider*>{};
}

// `hit` is written only when this returns true.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers t) {
    PhysicsWorld* w = world("raycast");
    return w && w->raycast(origin, direction, hit, maxDistance, mask, t);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, QueryTriggers t) {
    PhysicsWorld* w = world("raycast");
    return w && w->raycast(origin, direction, maxDistance, mask, t);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                            QueryTriggers t) {
    PhysicsWorld* w = world("raycastAll");
    return w ? w->raycastAll(origin, direction, maxDistance, mask, t) : std::vector<RaycastHit>{};
}

} // namespace wd
