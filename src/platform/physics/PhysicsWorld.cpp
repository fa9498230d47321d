/*
 * Runs the Box2D world and ties it to bodies, colliders and joints. A step first takes over
 * outside transform changes, then solves in one or more sub-steps, writes poses back and finally
 * delivers events. Box2D callbacks only buffer contact records during the solve; game callbacks
 * run at the end, when the Box2D world is no longer locked. Only bodies in active_ are visited
 * each step, so whatever may wake a body must report it through noteAwake() or activate(). Records
 * name colliders by slot and serial, so they survive the collider's destruction.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/Rigidbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace wd {

using namespace physics_units;

namespace {
// The newest world is the current one. Each world remembers its predecessor in previous_ and puts
// it back on destruction, so worlds should end in reverse order of creation.
PhysicsWorld* gCurrent = nullptr;

Collider* colliderOf(const b2Fixture* f) { return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }
int validLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }
// Gives the same key whichever way round the pair is named: (7, 3) and (3, 7) both put 3 in the
// high half and 7 in the low half. Keys are unique while serials fit in 32 bits.
uint64_t pairKey(uint64_t a, uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) | (b & 0xFFFFFFFFu);
}
// A step never moves a body more than this share of Box2D's travel cap; faster steps split.
constexpr float kSubstepShare = 0.75f;
// Bounds the cost of a step. A body too fast even for eight sub-steps meets Box2D's own travel
// cap.
constexpr int kMaxSubsteps = 8;
// Replaces an infinite maxDistance, from which no finite end point could be worked out.
constexpr float kLongestRay = 1.0e5f; // units
} // namespace

// ---- buffered events ----

struct ContactRecord {
    enum class Kind : uint8_t { Begin, Stay, End };
    Kind kind = Kind::Begin;
    bool trigger = false;
    // Slot and serial instead of pointers: the collider may be gone by the time the record is
    // delivered, and colliderInSlot() then returns null.
    uint32_t slotA = 0, slotB = 0;
    uint64_t serialA = 0, serialB = 0;
    b2Vec2 velA{0, 0}, velB{0, 0};
    // Stays zero for triggers and for End records, which carry no contact points.
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    float separations[b2_maxManifoldPoints] = {0, 0};
    b2Vec2 normal{0, 0};  // from A to B
    b2Vec2 impulse{0, 0}; // on B
};

// A trigger overlap found outside Box2D's contacts. Ordering by key lets the lists of two steps be
// merged in one pass.
struct TriggerPair {
    uint64_t key;
    uint32_t slotA, slotB;
    uint64_t serialA, serialB;
    bool operator<(const TriggerPair& o) const { return key < o.key; }
};

struct PhysicsWorld::Events {
    std::vector<ContactRecord> contacts;
    struct Begun {
        size_t record;
        bool joined;  // a further shape of a pair that had already begun this step
        bool flipped; // its fixtures in the other order than the record's colliders
    };
    // Box2D contacts that began this step and the records they began. Only looked up, never
    // walked, so the order of events never depends on addresses.
    std::unordered_map<b2Contact*, Begun> begun;
    // A collider made of several shapes meets another through several Box2D contacts; the pair
    // begins with its first touching contact and ends with its last.
    std::unordered_map<uint64_t, int> touching;      // collider pair -> touching Box2D contacts
    std::unordered_map<uint64_t, size_t> begunPairs; // pairs that began this step -> their record
    std::unordered_map<uint64_t, size_t> stayPairs;  // pairs already reported staying this step
    struct Break {
        Ref<Joint> joint;
        float force;
    };
    std::vector<Break> breaks;
    // kinematicPairs holds the overlaps of the previous step and nextPairs those being gathered
    // now; they swap at the end of updateKinematicTriggers().
    std::vector<TriggerPair> kinematicPairs, nextPairs;
    std::vector<b2Fixture*> kinematicFixtures;
};

namespace {
// Must run before recordGeometry() and recordImpulse(), which read the trigger flag set here. One
// sensor fixture is enough to make the pair a trigger.
void recordColliders(ContactRecord& r, const b2Fixture* a, const b2Fixture* b) {
    Collider* ca = colliderOf(a);
    Collider* cb = colliderOf(b);
    r.slotA = ca->slot();
    r.serialA = ca->serial();
    r.slotB = cb->slot();
    r.serialB = cb->serial();
    r.trigger = a->IsSensor() || b->IsSensor();
}

// Velocities and lengths stay in Box2D units until delivery. For a Begin record this runs before
// the contact is solved, so the velocities are those of the approach; for a Stay they are those
// after the step.
void recordGeometry(ContactRecord& r, b2Contact* c) {
    r.velA = c->GetFixtureA()->GetBody()->GetLinearVelocity();
    r.velB = c->GetFixtureB()->GetBody()->GetLinearVelocity();
    if (r.trigger) return;
    const b2Manifold* m = c->GetManifold();
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    r.pointCount = m->pointCount;
    r.normal = wm.normal;
    for (int i = 0; i < m->pointCount; ++i) {
        r.points[i] = wm.points[i];
        r.separations[i] = wm.separations[i];
    }
}

// Needs the normal that recordGeometry() stored. The tangent is the normal turned clockwise, as
// Box2D defines it: normal (0, 1) gives tangent (1, 0). Any other choice would flip the friction
// part.
void recordImpulse(ContactRecord& r, b2Contact* c) {
    if (r.trigger) return;
    const b2Manifold* m = c->GetManifold();
    b2Vec2 tangent(r.normal.y, -r.normal.x);
    b2Vec2 sum(0, 0);
    for (int i = 0; i < m->pointCount; ++i) sum += m->points[i].normalImpulse * r.normal + m->points[i].tangentImpulse * tangent;
    r.impulse = sum;
}

uint64_t pairOf(b2Contact* c) { return pairKey(colliderOf(c->GetFixtureA())->serial(), colliderOf(c->GetFixtureB())->serial()); }

// True when the contact names the record's colliders the other way round.
bool flippedAgainst(const ContactRecord& r, b2Contact* c) { return colliderOf(c->GetFixtureA())->serial() != r.serialA; }

// Adds a further shape's impulse to a pair's record, in the record's direction.
void addImpulse(ContactRecord& r, b2Contact* c, const float* normalImpulses, const float* tangentImpulses, int count) {
    // Uses this contact's own normal, since another shape of the same collider may touch at a
    // different angle. Box2D may also have the fixtures in the other order, in which case the sum
    // acts on the record's A and is negated to act on B.
    if (r.trigger) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    b2Vec2 tangent(wm.normal.y, -wm.normal.x);
    b2Vec2 sum(0, 0);
    for (int i = 0; i < count; ++i) sum += normalImpulses[i] * wm.normal + tangentImpulses[i] * tangent;
    r.impulse += flippedAgainst(r, c) ? -sum : sum;
}

void addManifoldImpulse(ContactRecord& r, b2Contact* c) {
    const b2Manifold* m = c->GetManifold();
    float normal[b2_maxManifoldPoints], tangent[b2_maxManifoldPoints];
    for (int i = 0; i < m->pointCount; ++i) {
        normal[i] = m->points[i].normalImpulse;
        tangent[i] = m->points[i].tangentImpulse;
    }
    addImpulse(r, c, normal, tangent, m->pointCount);
}
} // namespace

// Receives both the filter questions and the contact callbacks of Box2D. It runs while the world
// is locked, so it only updates lists and buffers records; no game code is called from here.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.shouldCollide(*colliderOf(a), *colliderOf(b)); }

    void BeginContact(b2Contact* c) override {
        auto& ev = *world_.events_;
        b2Body* a = c->GetFixtureA()->GetBody();
        b2Body* b = c->GetFixtureB()->GetBody();
        world_.noteAwake(a); // Box2D wakes both
        world_.noteAwake(b);
        // Each Rigidbody keeps its own list of touching contacts. The flag marks the body of
        // fixture A, which lets collectStays() report a contact between two awake bodies once.
        if (Rigidbody* rb = world_.bodyOf(a)) rb->touching_.push_back({c, b, true});
        if (Rigidbody* rb = world_.bodyOf(b)) rb->touching_.push_back({c, a, false});
        uint64_t key = pairOf(c);
        // Counts touching shapes per collider pair. With a collider of two shapes landing on a
        // floor, the first contact finds 0 and makes the Begin record; the second finds 1 and
        // makes none.
        if (ev.touching[key]++ > 0) {
            // One more shape of a pair already touching: an impact that began this step gathers
            // its impulse, anything else is the same contact going on.
            if (auto it = ev.begunPairs.find(key); it != ev.begunPairs.end())
                ev.begun[c] = {it->second, true, flippedAgainst(ev.contacts[it->second], c)};
            return;
        }
        ContactRecord r;
        r.kind = ContactRecord::Kind::Begin;
        recordColliders(r, c->GetFixtureA(), c->GetFixtureB());
        recordGeometry(r, c);
        // The record's index is the current size, so both lookups must be filled before the record
        // is pushed.
        ev.begun[c] = {ev.contacts.size(), false, false};
        ev.begunPairs[key] = ev.contacts.size();
        ev.contacts.push_back(r);
    }

    void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override {
        // Impacts are solved in the regular step or in a time-of-impact sub-step; add both up.
        auto& ev = *world_.events_;
        // Contacts that did not begin in this step leave here; their impulse is read from the
        // manifold in collectStays().
        if (ev.begun.empty()) return;
        auto it = ev.begun.find(c);
        if (it == ev.begun.end()) return;
        ContactRecord& r = ev.contacts[it->second.record];
        if (r.trigger) return;
        // A further shape has its own normal and perhaps the opposite fixture order, which
        // addImpulse() takes care of. The record's first contact can use the stored normal
        // directly.
        if (it->second.joined) return addImpulse(r, c, impulse->normalImpulses, impulse->tangentImpulses, impulse->count);
        b2Vec2 tangent(r.normal.y, -r.normal.x);
        for (int i = 0; i < impulse->count; ++i)
            r.impulse += impulse->normalImpulses[i] * r.normal + impulse->tangentImpulses[i] * tangent;
    }

    // Box2D also calls this when a touching contact is destroyed between steps, for example with
    // its fixture. The End record then waits in the buffer until the next step delivers it.
    void EndContact(b2Contact* c) override {
        auto& ev = *world_.events_;
        for (b2Body* body : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()}) {
            world_.noteAwake(body);
            if (Rigidbody* rb = world_.bodyOf(body)) {
                auto& list = rb->touching_;
                for (size_t i = 0; i < list.size(); ++i) {
                    if (list[i].contact != c) continue;
                    // Fills the gap with the last entry, so removal is cheap but the order of the
                    // list changes.
                    list[i] = list.back();
                    list.pop_back();
                    break;
                }
            }
        }
        auto& list = ev.contacts;
        // Box2D may reuse the address of a dead contact, so a leftover entry could be taken for a
        // new contact.
        ev.begun.erase(c);
        uint64_t key = pairOf(c);
        auto touching = ev.touching.find(key);
        if (touching != ev.touching.end() && --touching->second > 0) return; // other shapes still touch
        if (touching != ev.touching.end()) ev.touching.erase(touching);
        // If the pair touches again within the same step, it gets a new Begin record instead of
        // adding to the one that has ended.
        ev.begunPairs.erase(key);
        ContactRecord r;
        r.kind = ContactRecord::Kind::End;
        recordColliders(r, c->GetFixtureA(), c->GetFixtureB());
        r.velA = c->GetFixtureA()->GetBody()->GetLinearVelocity();
        r.velB = c->GetFixtureB()->GetBody()->GetLinearVelocity();
        list.push_back(r);
    }

private:
    PhysicsWorld& world_;
};

// ---- the world ----

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>(*this)),
      events_(std::make_unique<Events>()) {
    // At first every layer collides with every other.
    layerMatrix_.fill(kAllLayers);
    world_->SetGravity(toB2(gravity_));
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetAutoClearForces(false); // forces last over every sub-step of a step
    // A fixed body without shapes. Joints that have no connected body are attached to it.
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
    previous_ = gCurrent;
    gCurrent = this;
}

// Back pointers are cleared first, so a component destroyed later finds no world and does not
// reach into freed Box2D objects. A slot_ of UINT32_MAX marks a collider as unregistered.
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world let go of it.
    for (Joint* j : joints_) {
        j->joint_ = nullptr;
        j->own_ = nullptr;
        j->connectedRaw_ = nullptr;
        j->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        b->transform().unwatch();
        b->active_ = false;
        b->touching_.clear();
        b->body_ = nullptr;
        b->world_ = nullptr;
        b->colliders_.clear();
        b->joints_.clear();
    }
    for (auto& s : colliderSlots_) {
        if (Collider* c = s.collider) {
            c->transform().unwatch();
            c->queued_ = false;
            c->fixtures_.clear();
            c->staticBody_ = nullptr;
            c->body_ = nullptr;
            c->world_ = nullptr;
            c->slot_ = UINT32_MAX;
        }
    }
    // Detached before the world goes, so its teardown can't call a listener that works on
    // components already let go.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

PhysicsWorld* PhysicsWorld::current() { return gCurrent; }

// Gravity is kept in the plane, so z is dropped. Box2D doesn't apply gravity to sleeping bodies,
// so each body is woken and made active; otherwise resting bodies would ignore the change.
void PhysicsWorld::setGravity(const Vec3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z))
        return Log::error("physics: refused a non-finite gravity");
    gravity_ = Vec3(g.x, g.y, 0);
    world_->SetGravity(toB2(gravity_));
    for (Rigidbody* b : bodies_) {
        b->body_->SetAwake(true);
        activate(b);
    }
}

// At least one iteration of each kind runs, whatever is passed: (0, -3) becomes (1, 1).
void PhysicsWorld::setIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

bool PhysicsWorld::isLocked() const { return world_->IsLocked(); }

// ---- registries ----

void PhysicsWorld::addBody(Rigidbody* body) {
    bodies_.push_back(body);
    ordersDirty_ = true;
    activate(body);
}

// Bodies in fresh_ are also in active_, so both lists need searching only when active_ is set.
// Leaving the pointer in either would make the next step use a removed body.
void PhysicsWorld::removeBody(Rigidbody* body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
    if (body->active_) {
        active_.erase(std::remove(active_.begin(), active_.end(), body), active_.end());
        fresh_.erase(std::remove(fresh_.begin(), fresh_.end(), body), fresh_.end());
        body->active_ = false;
    }
    ordersDirty_ = true;
}

// Puts a body on the list of those visited each step, once. It also enters fresh_, from which
// gatherWoken() follows its contacts and joints after the solve.
void PhysicsWorld::activate(Rigidbody* body) {
    if (body->active_ || !body->body_) return;
    body->active_ = true;
    active_.push_back(body);
    fresh_.push_back(body);
}

// Null for a body without a Rigidbody behind it, such as the ground, and for a Rigidbody that no
// longer belongs to this world.
Rigidbody* PhysicsWorld::bodyOf(b2Body* body) const {
    auto* rb = reinterpret_cast<Rigidbody*>(body->GetUserData().pointer);
    return rb && rb->world_ == this ? rb : nullptr;
}

void PhysicsWorld::noteAwake(b2Body* body) {
    if (Rigidbody* rb = bodyOf(body)) activate(rb);
}

// The flag keeps a collider in the queue once, however many changes reach it before the next step.
void PhysicsWorld::queueCollider(Collider* c) {
    if (c->queued_) return;
    c->queued_ = true;
    pendingColliders_.push_back(c);
}

// Removing first keeps the list free of duplicates when the setting did not really change.
void PhysicsWorld::triggerChanged(Collider* c) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), c), triggers_.end());
    if (c->trigger_) triggers_.push_back(c);
}

// The serial is given once and kept when the collider leaves and comes back, so ignored pairs
// still apply. The slot is only a place in the table and may be a reused one.
void PhysicsWorld::addCollider(Collider* c) {
    if (c->slot_ != UINT32_MAX) return;
    if (c->serial_ == 0) c->serial_ = nextSerial_++;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(colliderSlots_.size());
        colliderSlots_.emplace_back();
    }
    colliderSlots_[slot] = {c, c->serial_};
    c->slot_ = slot;
    c->transform().watch();
    if (c->trigger_) triggers_.push_back(c);
}

void PhysicsWorld::removeCollider(Collider* c) {
    if (c->slot_ == UINT32_MAX) return;
    // From here on, buffered records that name this collider no longer resolve, so their events
    // are dropped.
    colliderSlots_[c->slot_] = {};
    freeSlots_.push_back(c->slot_);
    c->slot_ = UINT32_MAX;
    c->transform().unwatch();
    if (c->queued_) {
        pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), c), pendingColliders_.end());
        c->queued_ = false;
    }
    if (c->trigger_) triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), c), triggers_.end());
    if (!c->isAlive() || c->gameObject().destroyPending()) {
        // Gone for good: forget its ignored pairs.
        uint64_t s = c->serial_;
        // Checks both halves of the key, as this serial may be the smaller or the larger of the
        // pair. remove_if keeps the order of the rest, which the binary searches rely on.
        ignoredPairs_.erase(std::remove_if(ignoredPairs_.begin(), ignoredPairs_.end(),
                                           [s](uint64_t k) { return (k >> 32) == s || (k & 0xFFFFFFFFu) == s; }),
                            ignoredPairs_.end());
    }
}

// A reused slot is told apart by its serial: a record for slot 5 with serial 12 finds nothing once
// the slot holds serial 20.
Collider* PhysicsWorld::colliderInSlot(uint32_t slot, uint64_t serial) const {
    if (slot >= colliderSlots_.size()) return nullptr;
    const ColliderSlot& s = colliderSlots_[slot];
    return s.serial == serial ? s.collider : nullptr;
}

void PhysicsWorld::addJoint(Joint* joint) {
    if (std::find(joints_.begin(), joints_.end(), joint) == joints_.end()) joints_.push_back(joint);
}

void PhysicsWorld::removeJoint(Joint* joint) { joints_.erase(std::remove(joints_.begin(), joints_.end(), joint), joints_.end()); }

// ---- collision rules ----

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        return Log::error("physics: no such layer pair " + std::to_string(a) + ", " + std::to_string(b));
    // The matrix is kept symmetric, so comparing one row is enough to see whether anything changed
    // and to skip the refiltering.
    LayerMask before = layerMatrix_[size_t(a)];
    if (collide) {
        layerMatrix_[size_t(a)] |= layerBit(b);
        layerMatrix_[size_t(b)] |= layerBit(a);
    } else {
        layerMatrix_[size_t(a)] &= ~layerBit(b);
        layerMatrix_[size_t(b)] &= ~layerBit(a);
    }
    if (before == layerMatrix_[size_t(a)]) return;
    for (auto& s : colliderSlots_)
        if (s.collider && (s.collider->layer_ == a || s.collider->layer_ == b)) s.collider->refilter();
}

// A layer out of range counts as layer 0, so layersCollide(40, 3) answers for layers 0 and 3.
bool PhysicsWorld::layersCollide(int a, int b) const {
    return (layerMatrix_[size_t(validLayer(a))] & layerBit(validLayer(b))) != 0;
}

LayerMask PhysicsWorld::collisionMask(int layer) const { return layerMatrix_[size_t(validLayer(layer))]; }

// Works for colliders that have not joined the world yet, by giving them their serial early. Both
// colliders are refiltered so that contacts already made are judged by the new rule.
void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (a.serial_ == 0) a.serial_ = nextSerial_++;
    if (b.serial_ == 0) b.serial_ = nextSerial_++;
    uint64_t key = pairKey(a.serial_, b.serial_);
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    bool present = it != ignoredPairs_.end() && *it == key;
    // Nothing to do if the pair is already in the wanted state; this also keeps duplicates out of
    // the list.
    if (ignore == present) return;
    if (ignore) ignoredPairs_.insert(it, key);
    else ignoredPairs_.erase(it);
    a.refilter();
    b.refilter();
}

bool PhysicsWorld::isIgnoring(const Collider& a, const Collider& b) const {
    if (a.serial_ == 0 || b.serial_ == 0) return false;
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), pairKey(a.serial_, b.serial_));
}

// All three rules must agree: the layer matrix, the contact layers of both colliders, and the
// ignored pairs. The pair search comes last because it costs the most. Layers are the cached
// layer_ values, which beforeStep() refreshes.
bool PhysicsWorld::shouldCollide(const Collider& a, const Collider& b) const {
    if ((layerMatrix_[size_t(a.layer_)] & layerBit(b.layer_)) == 0) return false;
    if ((a.contactLayers_ & layerBit(b.layer_)) == 0 || (b.contactLayers_ & layerBit(a.layer_)) == 0) return false;
    if (!ignoredPairs_.empty() && isIgnoring(a, b)) return false;
    return true;
}

// ---- stepping ----

void PhysicsWorld::fixedStep(float dt) { step(dt); }

// The negated test also turns away NaN. beforeStep() decides the number of sub-steps, so it must
// come first: with dt 0.02 and four of them, Box2D solves four times 0.005. Forces are cleared
// only after the last one, so they act over the whole step.
void PhysicsWorld::step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    beforeStep(dt);
    const int n = lastSubsteps_;
    const float h = dt / float(n);
    for (int i = 0; i < n; ++i) {
        world_->Step(h, velocityIterations_, positionIterations_);
        afterSubstep(h);
    }
    world_->ClearForces();
    afterStep(dt);
    ++stepCount_;
}

// Changes are gathered once per step, so a transform moved many times between steps is handled
// once here.
void PhysicsWorld::takeTransformChanges() {
    Transform::takeChanged(changed_);
    for (Transform* t : changed_) queueSubtree(*t);
    changed_.clear();
}

void PhysicsWorld::queueSubtree(Transform& t) {
    // A change moves the whole subtree in the world: its bodies and colliders have a look.
    if (t.isWatched()) {
        for (auto& component : t.gameObject().components()) {
            if (component->engineRole() == Component::EngineRole::Rigidbody) {
                auto* rb = static_cast<Rigidbody*>(component.get());
                if (rb->world_) rb->world_->activate(rb);
            } else if (component->engineRole() == Component::EngineRole::Collider) {
                auto* c = static_cast<Collider*>(component.get());
                if (c->world_ && c->slot_ != UINT32_MAX) c->world_->queueCollider(c);
            }
        }
    }
    // Skips branches that hold no bodies or colliders, so moving a large purely visual hierarchy
    // stays cheap.
    for (Transform* child : t.children())
        if (child->hasWatchedBelow()) queueSubtree(*child);
}

void PhysicsWorld::orderBodies() {
    // Parents before children, so a child body's pose is written after the one it rides on.
    if (!ordersDirty_ && hierarchySeen_ == Transform::hierarchyChanges()) return;
    ordersDirty_ = false;
    hierarchySeen_ = Transform::hierarchyChanges();
    bool sorted = true;
    int previous = -1;
    for (Rigidbody* b : bodies_) {
        int depth = 0;
        for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
        b->depth_ = depth;
        sorted &= depth >= previous;
        previous = depth;
    }
    // A stable sort keeps bodies of equal depth in the order they had, so the result is the same
    // from run to run.
    if (!sorted)
        std::stable_sort(bodies_.begin(), bodies_.end(), [](Rigidbody* a, Rigidbody* b) { return a->depth_ < b->depth_; });
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->order_ = i;
}

void PhysicsWorld::sortActive() {
    // The same order as the body list whatever woke them, so a run repeats exactly.
    orderBodies();
    std::sort(active_.begin(), active_.end(), [](Rigidbody* a, Rigidbody* b) { return a->order_ < b->order_; });
}

// The order matters: bodies take over their transforms first, then layers and collider placements
// follow, and joints come last because a new joint takes the poses it finds.
void PhysicsWorld::beforeStep(float dt) {
    takeTransformChanges();
    sortActive();

    float need = 1;
    for (Rigidbody* b : active_) {
        b->syncFromTransform(dt);
        b2Body* body = b->body_;
        if (body->GetType() != b2_dynamicBody || !body->IsAwake()) continue;
        b->clampAngularVelocity();
        float travel = body->GetLinearVelocity().Length() * dt;
        float turn = std::fabs(body->GetAngularVelocity()) * dt;
        // Finds the largest number of sub-steps that a moving body asks for. At 600 units per
        // second and dt 0.02 a body travels 6 metres; with 1.5 metres allowed per sub-step that
        // makes 4.
        need = std::max(need, std::max(travel / (kSubstepShare * b2_maxTranslation), turn / (kSubstepShare * b2_maxRotation)));
        // Continuous collision with other moving bodies only for steps that cross the body's
        // own thickness (against fixed geometry Box2D always sweeps).
        bool bullet = b->continuous_ || travel > 2 * lengthToB2(b->minExtent_);
        if (bullet != body->IsBullet()) body->SetBullet(bullet);
    }
    // A body with externalChange_ set has its colliders queued here, and the pass below then syncs
    // their placement without comparing versions.
    for (Rigidbody* b : active_)
        if (b->externalChange_)
            for (Collider* c : b->colliders_) queueCollider(c);
    // Rounds up and caps: a need of 1 gives one sub-step, 1.2 gives two and 20 gives eight.
    lastSubsteps_ = std::min(kMaxSubsteps, int(std::ceil(need)));

    // The global change counter saves the walk over all colliders in steps where no object changed
    // its layer.
    if (layersSeen_ != GameObject::layerChanges()) {
        layersSeen_ = GameObject::layerChanges();
        for (auto& slot : colliderSlots_)
            if (Collider* c = slot.collider; c && validLayer(c->gameObject().layer()) != c->layer_) c->refilter();
    }
    // The queue is taken out first, so a collider queued again while this loop runs waits for the
    // next step. Sorting by slot makes the order independent of the order of changes.
    auto pending = std::move(pendingColliders_);
    pendingColliders_.clear();
    std::sort(pending.begin(), pending.end(), [](Collider* a, Collider* b) { return a->slot_ < b->slot_; });
    for (Collider* c : pending) {
        c->queued_ = false;
        if (c->staticBody_) {
            c->syncStatic();
        } else if (Rigidbody* rb = c->body_) {
            // A collider that merely rode along with its body needs no new placement. Only a
            // transform version newer than both last syncs, or an outside change of the body,
            // calls for one.
            if (rb->externalChange_ || c->transform().version() > std::max(c->syncedVersion_, rb->syncedVersion_))
                c->syncPlacement();
        }
    }

    for (size_t i = 0; i < joints_.size(); ++i) {
        Joint* j = joints_[i];
        // Picks up joints that could not be made when enabled, for instance because a body was
        // missing or the world was locked.
        if (!j->joint_) {
            if (!j->broken_) j->tryCreate();
        }
        if (j->joint_) {
            b2Body* a = j->joint_->GetBodyA();
            b2Body* b = j->joint_->GetBodyB();
            // Remembered before the drive runs, because a body it wakes has to enter active_ or
            // its movement would not be written back.
            bool awakeA = a->IsAwake(), awakeB = b->IsAwake();
            j->beforeStep(dt);
            // A drive that changed wakes its bodies.
            if (!awakeA && a->IsAwake()) noteAwake(a);
            if (!awakeB && b->IsAwake()) noteAwake(b);
        }
    }
}

// Runs after each sub-step with its own length, because Box2D keeps only the impulses of the last
// solve. A peak in an early sub-step would be lost if joints were checked once per step.
void PhysicsWorld::afterSubstep(float h) {
    const float invDt = 1.0f / h;
    for (size_t i = 0; i < joints_.size(); ++i) {
        Joint* j = joints_[i];
        float force = 0;
        if (!j->joint_ || !j->checkBreak(invDt, force)) continue;
        // Set before the release so that the joint is not created again before the component is
        // destroyed. The event itself waits for deliverEvents().
        j->broken_ = true;
        j->release();
        events_->breaks.push_back({Ref<Joint>(j), force});
    }
}

void PhysicsWorld::writeBack() {
    Transform::QuietScope quiet; // the bodies' own moves; only what rides on them needs telling
    for (Rigidbody* b : active_) {
        b2Body* body = b->body_;
        // A sleeping dynamic body has not moved, so it is written only after an outside change.
        // Other bodies are written when they have a move target or any velocity.
        if (body->GetType() == b2_dynamicBody) {
            if (body->IsAwake() || b->externalChange_) b->writeToTransform();
            b->clampAngularVelocity();
        } else if (b->hasMoveTarget_ || body->GetLinearVelocity().LengthSquared() > 0 || body->GetAngularVelocity() != 0) {
            b->writeToTransform();
        }
        b->externalChange_ = false;
    }
}

void PhysicsWorld::afterStep(float dt) {
    (void)dt;
    // Woken bodies must be found before poses are written and stays collected, or they would be
    // missed. The begun maps are cleared only after collectStays() has used them to leave out new
    // pairs. Events go last, because callbacks may change bodies, colliders and joints.
    gatherWoken();
    sortActive();
    writeBack();
    auto& ev = *events_;
    collectStays();
    updateKinematicTriggers();
    ev.begun.clear();
    ev.begunPairs.clear();
    retireSleepers();
    deliverEvents();
}

// Drops sleeping bodies from the per-step work. One with a move target stays, since it still has
// to move in a later step.
void PhysicsWorld::retireSleepers() {
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](Rigidbody* b) {
                                     if (b->body_->IsAwake() || b->hasMoveTarget_) return false;
                                     b->active_ = false;
                                     return true;
                                 }),
                  active_.end());
}

void PhysicsWorld::gatherWoken() {
    // Box2D wakes a sleeping body in a step only through the island of an awake one (touching
    // contacts and joints: a touching pile wakes whole) or when one of its contacts starts or
    // stops touching (heard in the contact callbacks). Bodies awake after the last step had
    // their whole islands awake with them, so only the islands of bodies stirred since then
    // need following.
    for (size_t i = 0; i < fresh_.size(); ++i) {
        // The list grows while it is walked: noteAwake() appends newly found bodies, so the loop
        // spreads through a whole island. That is why it goes by index and not by iterator.
        Rigidbody* rb = fresh_[i];
        if (!rb->body_->IsAwake()) continue;
        for (b2JointEdge* e = rb->body_->GetJointList(); e; e = e->next)
            if (e->other->IsAwake()) noteAwake(e->other);
        for (size_t k = 0; k < rb->touching_.size(); ++k) // noteAwake never changes these lists
            if (rb->touching_[k].other->IsAwake()) noteAwake(rb->touching_[k].other);
    }
    fresh_.clear();
}

void PhysicsWorld::collectStays() {
    // Stays come from the contacts of awake bodies: resting pairs (both asleep, or asleep on
    // fixed geometry) report none and cost nothing.
    auto& ev = *events_;
    ev.stayPairs.clear();
    for (Rigidbody* rb : active_) {
        if (!rb->body_->IsAwake()) continue;
        for (const Rigidbody::TouchingContact& t : rb->touching_) {
            // A contact between two awake bodies is reported from its first body only.
            if (!t.first && t.other->IsAwake()) continue;
            b2Contact* c = t.contact;
            // Skips contacts whose shapes no longer touch or that were disabled for the step.
            if (!c->IsTouching() || !c->IsEnabled()) continue;
            if (!ev.begun.empty() && ev.begun.count(c)) continue;
            Collider* ca = colliderOf(c->GetFixtureA());
            Collider* cb = colliderOf(c->GetFixtureB());
            // Colliders made of one shape have a single contact per pair, so the map lookups are
            // needed only if pairs began in this step or a collider has several shapes.
            if (!ev.begunPairs.empty() || !ca->onePiece_ || !cb->onePiece_) {
                uint64_t key = pairKey(ca->serial_, cb->serial_);
                if (ev.begunPairs.count(key)) continue;
                if (!ca->onePiece_ || !cb->onePiece_) {
                    // Stores the index that the record added below will get. A second shape of the
                    // pair finds the entry and adds its impulse to that record.
                    auto [it, fresh] = ev.stayPairs.try_emplace(key, ev.contacts.size());
                    if (!fresh) {
                        // A further shape of a pair already reported: one stay, with the pair's whole push.
                        addManifoldImpulse(ev.contacts[it->second], c);
                        continue;
                    }
                }
            }
            ContactRecord& r = ev.contacts.emplace_back();
            r.kind = ContactRecord::Kind::Stay;
            recordColliders(r, c->GetFixtureA(), c->GetFixtureB());
            recordGeometry(r, c);
            recordImpulse(r, c);
        }
    }
}

namespace {
// Finds the partners of one shape of a trigger. Candidates come either from the broad phase
// through QueryCallback() or straight from the list of kinematic shapes; both go through
// consider().
struct TriggerQuery {
    const b2BroadPhase* broadPhase;
    b2Fixture* fixture;
    int child;
    Collider* self;
    const PhysicsWorld* world;
    std::vector<TriggerPair>* out;
    bool (*accept)(const PhysicsWorld&, const Collider&, const Collider&);

    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        consider(proxy->fixture, proxy->childIndex);
        return true;
    }

    void consider(b2Fixture* other, int otherChild) {
        b2Body* ob = other->GetBody();
        // Pairs with a dynamic body are left to Box2D, which makes contacts for them; taking them
        // here too would report them twice.
        if (ob == fixture->GetBody() || ob->GetType() == b2_dynamicBody) return;
        Collider* oc = colliderOf(other);
        // At least one of the two must belong to a Rigidbody, so two fixed colliders make no
        // trigger pair.
        if (oc == self || (!self->attachedRigidbody() && !oc->attachedRigidbody())) return;
        if (!accept(*world, *self, *oc)) return;
        if (!b2TestOverlap(fixture->GetShape(), child, other->GetShape(), otherChild, fixture->GetBody()->GetTransform(),
                           ob->GetTransform()))
            return;
        Collider* a = self;
        Collider* b = oc;
        // Two overlapping triggers find each other from both sides. Ordering by serial gives both
        // finds the same key, so one can be dropped later.
        if (a->serial() > b->serial()) std::swap(a, b);
        out->push_back({(a->serial() << 32) | b->serial(), a->slot(), b->slot(), a->serial(), b->serial()});
    }
};
} // namespace

void PhysicsWorld::updateKinematicTriggers() {
    // Box2D makes no contacts between bodies that are both non-dynamic; triggers among kinematic
    // bodies and fixed geometry are found here.
    auto& ev = *events_;
    ev.nextPairs.clear();
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    // A fixed trigger can only meet the shapes of kinematic bodies (fixed on fixed is no pair):
    // those few are tried directly, so a large zone does not walk every shape under it.
    auto& movers = ev.kinematicFixtures;
    movers.clear();
    bool anyFixedTrigger = false;
    for (Collider* c : triggers_)
        if (c->trigger_ && !c->fixtures_.empty() && c->fixtures_.front()->GetBody()->GetType() == b2_staticBody)
            anyFixedTrigger = true;
    if (anyFixedTrigger)
        for (Rigidbody* rb : bodies_)
            if (b2Body* body = rb->body_; body && body->GetType() == b2_kinematicBody && body->IsEnabled())
                for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) movers.push_back(f);
    for (Collider* c : triggers_) {
        if (!c->trigger_ || c->fixtures_.empty()) continue;
        const b2BodyType type = c->fixtures_.front()->GetBody()->GetType();
        // Triggers on dynamic bodies already get their events through the contact listener.
        if (type == b2_dynamicBody) continue;
        for (b2Fixture* f : c->fixtures_) {
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                TriggerQuery q{
                    &bp, f, i, c, this, &ev.nextPairs, [](const PhysicsWorld& w, const Collider& a, const Collider& b) {
                        return w.shouldCollide(a, b);
                    }};
                // A moving trigger asks the broad phase, whose tree limits the search to shapes
                // near its box.
                if (type != b2_staticBody) {
                    bp.Query(&q, f->GetAABB(i));
                    continue;
                }
                // The proxies' boxes hold their shapes wherever they moved in the step, so no
                // overlapping pair is missed.
                const b2AABB& box = f->GetAABB(i);
                for (b2Fixture* m : movers)
                    for (int j = 0; j < m->GetShape()->GetChildCount(); ++j)
                        if (b2TestOverlap(box, m->GetAABB(j))) q.consider(m, j);
            }
        }
    }
    // With no overlaps now or before, there is nothing to begin, continue or end.
    if (ev.nextPairs.empty() && ev.kinematicPairs.empty()) return;
    // Several shapes, or two triggers meeting, can list a pair more than once. The merge below
    // needs sorted keys without duplicates.
    std::sort(ev.nextPairs.begin(), ev.nextPairs.end());
    ev.nextPairs.erase(std::unique(ev.nextPairs.begin(), ev.nextPairs.end(),
                                   [](const TriggerPair& a, const TriggerPair& b) { return a.key == b.key; }),
                       ev.nextPairs.end());
    auto emit = [&](const TriggerPair& p, ContactRecord::Kind kind) {
        ContactRecord& r = ev.contacts.emplace_back();
        r.kind = kind;
        r.trigger = true;
        r.slotA = p.slotA;
        r.slotB = p.slotB;
        r.serialA = p.serialA;
        r.serialB = p.serialB;
    };
    size_t i = 0, j = 0;
    auto& old = ev.kinematicPairs;
    auto& now = ev.nextPairs;
    // Merges the two sorted lists. With old keys 3 and 5 and new keys 5 and 8, it emits End for 3,
    // Stay for 5 and Begin for 8.
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && old[i].key < now[j].key)) {
            emit(old[i++], ContactRecord::Kind::End);
        } else if (i == old.size() || now[j].key < old[i].key) {
            emit(now[j++], ContactRecord::Kind::Begin);
        } else {
            emit(now[j], ContactRecord::Kind::Stay);
            ++i;
            ++j;
        }
    }
    // This step's pairs become the ones to compare with next time, and the other vector's memory
    // is reused.
    old.swap(now);
}

namespace {
// The objects that hear a contact of `self`: its own and its body's.
struct Receivers {
    // The second entry stays null when there is no body or when it sits on the collider's own
    // object, so no object is called twice.
    GameObject* targets[2] = {nullptr, nullptr};

    explicit Receivers(Collider& self) {
        targets[0] = &self.gameObject();
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    }
    // Whether any of their components overrides one of these hooks (most stays reach nobody).
    bool want(uint8_t hooks) const {
        for (GameObject* go : targets)
            if (go)
                for (auto& c : go->components())
                    if (c->hooks() & hooks) return true;
        return false;
    }
};

template <class Call>
void callReceivers(PhysicsWorld& world, const ContactRecord& r, const Receivers& receivers, uint8_t hooks, Call&& call) {
    auto alive = [&] {
        return world.colliderInSlot(r.slotA, r.serialA) != nullptr && world.colliderInSlot(r.slotB, r.serialB) != nullptr;
    };
    for (GameObject* go : receivers.targets) {
        if (!go) continue;
        // Goes by index and asks for the size each time, because a callback may add or remove
        // components and so invalidate iterators.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!(c->hooks() & hooks) || !c->isAlive()) continue;
            call(*c);
            if (!alive()) return; // the callback destroyed one of the pair (and maybe these objects)
        }
    }
}
} // namespace

void PhysicsWorld::deliverEvents() {
    auto& ev = *events_;
    std::vector<ContactRecord> contacts;
    contacts.swap(ev.contacts); // callbacks may cause new events; they wait for the next step
    for (const ContactRecord& r : contacts) {
        for (int side = 0; side < 2; ++side) {
            bool selfIsA = side == 0;
            // Looked up again for each side, since the callbacks of the first side may have
            // destroyed either collider.
            Collider* a = colliderInSlot(r.slotA, r.serialA);
            Collider* b = colliderInSlot(r.slotB, r.serialB);
            if (!a || !b) break;
            Collider* self = selfIsA ? a : b;
            Collider* other = selfIsA ? b : a;
            const Receivers receivers(*self);
            const uint8_t hooks = r.trigger ? Component::kTriggerHooks : Component::kCollisionHooks;
            // Asked before the Collision is built, so contacts that nobody listens to cost little.
            if (!receivers.want(hooks)) continue;
            if (r.trigger) {
                callReceivers(*this, r, receivers, hooks, [&](Component& c) {
                    if (r.kind == ContactRecord::Kind::Begin) c.onTriggerEnter(*other);
                    else if (r.kind == ContactRecord::Kind::Stay) c.onTriggerStay(*other);
                    else c.onTriggerExit(*other);
                });
                continue;
            }
            Collision col;
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
            col.gameObject = &other->gameObject();
            col.transform = &other->transform();
            col.thisCollider = self;
            // Everything is turned to the view of the receiver. The stored normal runs from A to
            // B, so with A below B it is (0, 1): B is given (0, 1) and A gets (0, -1), each
            // pointing towards itself. The impulse is turned likewise into the push on the
            // receiver.
            b2Vec2 vs = selfIsA ? r.velA : r.velB, vo = selfIsA ? r.velB : r.velA;
            // The velocity of the other body as seen from the receiver: if the receiver rests and
            // the other falls at 5 metres per second, it reads (0, -10, 0) in units.
            col.relativeVelocity = fromB2(vo - vs);
            b2Vec2 n = selfIsA ? -r.normal : r.normal;
            col.impulse = fromB2(selfIsA ? -r.impulse : r.impulse);
            col.contactCount = r.pointCount;
            for (int i = 0; i < r.pointCount; ++i) {
                ContactPoint& p = col.contacts[size_t(i)];
                p.point = fromB2(r.points[i]);
                p.normal = Vec3(n.x, n.y, 0);
                p.thisCollider = self;
                p.otherCollider = other;
                p.separation = lengthFromB2(r.separations[i]);
            }
            callReceivers(*this, r, receivers, hooks, [&](Component& c) {
                if (r.kind == ContactRecord::Kind::Begin) c.onCollisionEnter(col);
                else if (r.kind == ContactRecord::Kind::Stay) c.onCollisionStay(col);
                else c.onCollisionExit(col);
            });
        }
    }
    // Reuse the buffer's memory unless callbacks filled it anew.
    if (ev.contacts.empty()) {
        contacts.clear();
        ev.contacts.swap(contacts);
    }

    // Taken out of the buffer first, so a joint that breaks later goes into a fresh list.
    auto breaks = std::move(ev.breaks);
    ev.breaks.clear();
    for (auto& br : breaks) {
        Joint* j = br.joint.get();
        if (!j) continue;
        GameObject& go = j->gameObject();
        for (size_t i = 0; i < go.components().size(); ++i) {
            // A hook may destroy the joint itself, so the reference is checked before each further
            // component is told.
            if (!br.joint.get()) break;
            Component* c = go.components()[i].get();
            if (c->isAlive() && (c->hooks() & Component::kJointBreakHook)) c->onJointBreak(br.force);
        }
        if (Joint* still = br.joint.get()) still->gameObject().scene().destroy(still);
    }
}

// ---- queries ----

namespace {
// Reads the object's present layer and not the cached layer_, so a layer changed since the last
// step already counts for queries.
bool accepts(const Collider& c, const b2Fixture& f, LayerMask mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && f.IsSensor()) return false;
    return (mask & layerBit(validLayer(c.gameObject().layer()))) != 0;
}

struct OverlapQuery {
    const b2BroadPhase* broadPhase;
    const b2CircleShape* circle;
    b2Transform at;
    LayerMask mask;
    QueryTriggers triggers;
    uint64_t stamp;
    std::vector<Collider*>* out; // every collider found, or
    void* accept = nullptr;      // only the first one that this takes
    bool (*call)(void*, Collider&) = nullptr;
    Collider* first = nullptr;

    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider* c = colliderOf(f);
        // Each query has a new stamp. A collider that carries it has been dealt with, so one with
        // several shapes is listed once without a set of visited colliders.
        if (c->queryStamp() == stamp || !accepts(*c, *f, mask, triggers)) return true;
        if (!call) {
            if (!b2TestOverlap(circle, 0, f->GetShape(), proxy->childIndex, at, f->GetBody()->GetTransform())) return true;
            c->queryStamp() = stamp;
            out->push_back(c);
            return true;
        }
        // A search asks the cheap question first: most shapes near the circle are not wanted.
        c->queryStamp() = stamp;
        if (!call(accept, *c)) return true;
        if (!b2TestOverlap(circle, 0, f->GetShape(), proxy->childIndex, at, f->GetBody()->GetTransform())) {
            // Clearing the stamp lets the collider's other shapes be tried, so `accept` may be
            // called again for the same collider.
            c->queryStamp() = 0; // another of its shapes may still overlap
            return true;
        }
        first = c;
        // Returning false ends the walk through the broad phase at the first match.
        return false;
    }
};

bool circleQuery(const Vec3& center, float radius, b2CircleShape& circle, b2Transform& at, b2AABB& box) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) || radius < 0) {
        Log::error("physics: refused an overlap query with a non-finite or negative circle");
        return false;
    }
    circle.m_p.SetZero();
    // A tiny minimum radius lets a query with radius 0 serve as a point test.
    circle.m_radius = std::max(lengthToB2(radius), b2_linearSlop * 0.1f);
    at = b2Transform(toB2(center), b2Rot(0));
    circle.ComputeAABB(&box, at, 0);
    return true;
}
} // namespace

// The result follows the order in which the broad phase finds the shapes; it is not sorted by
// distance.
std::vector<Collider*> PhysicsWorld::overlapCircle(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) const {
    std::vector<Collider*> out;
    b2CircleShape circle;
    b2Transform at;
    b2AABB box;
    if (!circleQuery(center, radius, circle, at, box)) return out;
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    OverlapQuery q{&bp, &circle, at, mask, triggers, ++queryStamp_, &out};
    bp.Query(&q, box);
    return out;
}

// `accept` is an untyped pointer to the caller's test and `call` knows how to invoke it, so this
// code need not be a template. "First" means first found, not nearest.
Collider* PhysicsWorld::firstOverlap(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers, void* accept,
                                     bool (*call)(void*, Collider&)) const {
    b2CircleShape circle;
    b2Transform at;
    b2AABB box;
    if (!circleQuery(center, radius, circle, at, box)) return nullptr;
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    OverlapQuery q{&bp, &circle, at, mask, triggers, ++queryStamp_, nullptr, accept, call};
    bp.Query(&q, box);
    return q.first;
}

namespace {
struct RayQuery : b2RayCastCallback {
    LayerMask mask;
    QueryTriggers triggers;
    bool all;
    float length; // units
    std::vector<RaycastHit>* hits;

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider* c = colliderOf(f);
        // Tells Box2D to go on as if this fixture were not there, so a refused shape does not
        // shorten the ray.
        if (!accepts(*c, *f, mask, triggers)) return -1;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.transform = &c->transform();
        h.point = fromB2(point);
        h.normal = Vec3(normal.x, normal.y, 0);
        // Box2D reports the hit as a share of the ray: 0.25 of a ray 40 units long is 10 units.
        h.distance = fraction * length;
        if (all) {
            hits->push_back(h);
            return 1;
        }
        // Box2D reports fixtures in no fixed order. Returning the fraction cuts the ray at this
        // hit, so a later report can only be nearer and replaces this one.
        hits->clear();
        hits->push_back(h);
        return fraction;
    }
};
} // namespace

namespace {
// Casts the ray into `hits`: the nearest only, or every hit nearest first. False for bad input.
bool castRay(const b2World& world, const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
             QueryTriggers triggers, bool all, std::vector<RaycastHit>& hits) {
    // The ray is flattened into the plane, so a direction purely along z has no length left and is
    // refused below.
    Vec3 o(origin.x, origin.y, 0), d(direction.x, direction.y, 0);
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(d.x) || !std::isfinite(d.y) || std::isnan(maxDistance)) {
        Log::error("physics: refused a ray with non-finite values");
        return false;
    }
    float len = glm::length(d);
    float dist = std::min(maxDistance, kLongestRay);
    // The test is written so that a zero or negative distance fails, and it comes before the
    // division by the direction's length.
    if (len < 1e-9f || !(dist > 0)) return false;
    d /= len;
    RayQuery q;
    q.mask = mask;
    q.triggers = triggers;
    q.all = all;
    q.length = dist;
    q.hits = &hits;
    // A ray shorter than the float step at its origin ends where it starts: it meets nothing, and
    // Box2D may not be asked (a projectile's look-ahead in deep slow motion, at a high frame rate).
    const b2Vec2 from = toB2(o), to = toB2(o + d * dist);
    if ((to - from).LengthSquared() <= 0.0f) return true;
    world.RayCast(&q, from, to);
    return true;
}
} // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    // Bad input and a ray that meets nothing look the same to the caller: false, with `hit` left
    // as it was.
    if (!castRay(*world_, origin, direction, maxDistance, mask, triggers, false, hits) || hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) const {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    if (!castRay(*world_, origin, direction, maxDistance, mask, triggers, true, hits)) return hits;
    // Nearest first; a collider with several pieces counts once, at its nearest.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::vector<RaycastHit> unique;
    for (const RaycastHit& h : hits)
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    return unique;
}

} // namespace wd
