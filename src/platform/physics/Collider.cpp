/*
 * Keeps a collider's Box2D fixtures in step with its object, on the nearest Rigidbody's body or,
 * failing that, on a static body of its own. Enabling registers with the world and then attaches;
 * disabling detaches before leaving it. createFixtures turns the shape a subclass describes into
 * fixtures and records placement_ and syncedVersion_, which the two sync methods later compare to
 * choose between reattaching, rebuilding and leaving the fixtures alone. Shape and trigger changes
 * go through a rebuild, while friction, bounciness and layers are applied to the fixtures in
 * place.
 */
#include "platform/physics/Collider.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeBuilder.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace wd {

using namespace physics_units;

namespace {
b2Transform poseOf(const Transform& t) { return b2Transform(toB2(t.position()), b2Rot(angleZ(t.rotation()) * kDegToRad)); }
} // namespace

// onDestroy clears world_, so this does its work only for a collider that still holds a world.
Collider::~Collider() {
    if (world_) {
        detach();
        world_->removeCollider(this);
    }
}

bool Collider::finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Collider::finite(float v) { return std::isfinite(v); }

void Collider::onEnable() {
    world_ = PhysicsWorld::current();
    if (!world_) {
        Log::error("physics: collider on \"" + gameObject().name() + "\" has no physics world to join");
        return;
    }
    layer_ = gameObject().layer();
    // Registration has to come first: attach returns early while slot_ is UINT32_MAX, its default.
    world_->addCollider(this);
    attach();
}

void Collider::onDisable() {
    if (!world_) return;
    detach();
    world_->removeCollider(this);
}

void Collider::onDestroy() {
    if (!world_) return;
    detach();
    world_->removeCollider(this);
    world_ = nullptr;
}

// The search starts at the object itself, so its own body wins over a parent's. A Rigidbody that
// is dead or has no Box2D body yet is passed over and the climb goes on.
Rigidbody* Collider::nearestBody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isAlive() && rb->box2dBody()) return rb;
    return nullptr;
}

void Collider::attach() {
    if (!world_ || slot_ == UINT32_MAX || !isActiveAndEnabled()) return;
    // Drops any earlier attachment, so attach can also serve to move a collider from one body to
    // another.
    detach();
    if (Rigidbody* rb = nearestBody()) {
        rb->attachCollider(this);
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Transform pose = poseOf(transform());
    def.position = pose.p;
    def.angle = pose.q.GetAngle();
    def.userData.pointer = 0;
    staticBody_ = world_->box2d().CreateBody(&def);
    createFixtures(staticBody_);
}

void Collider::detach() {
    if (body_) {
        body_->detachCollider(this); // destroys the fixtures
        body_ = nullptr;
    }
    // Must precede DestroyBody, which frees the body's fixtures itself and would leave fixtures_
    // holding dangling pointers.
    destroyFixtures();
    if (staticBody_ && world_) {
        world_->box2d().DestroyBody(staticBody_);
    }
    staticBody_ = nullptr;
}

void Collider::rebuild() {
    if (body_) {
        Rigidbody* rb = body_;
        rb->detachCollider(this);
        rb->attachCollider(this);
    } else if (staticBody_) {
        destroyFixtures();
        b2Transform pose = poseOf(transform());
        staticBody_->SetTransform(pose.p, pose.q.GetAngle());
        createFixtures(staticBody_);
    }
}

void Collider::shapeChanged() {
    // A shape that produced no fixtures makes inWorld() false, so the bodies are tested too;
    // otherwise it could not gain fixtures later.
    if (inWorld() || staticBody_ || body_) rebuild();
}

// Records where the local origin and the tips of the x and y axes land in the body's frame. For a
// static collider that frame is the transform's current pose, so moving or turning it leaves the
// six numbers unchanged, while doubling the x scale doubles the distance from origin to x tip.
// Under a Rigidbody, a shift relative to the body shows as well.
void Collider::measurePlacement(float out[6]) const {
    b2Body* b = body_ ? body_->box2dBody() : staticBody_;
    b2Transform frame;
    frame.SetIdentity();
    if (b) frame = body_ ? b->GetTransform() : poseOf(transform());
    const Transform& t = transform();
    b2Vec2 o = b2MulT(frame, toB2(t.transformPoint(Vec3(0, 0, 0))));
    b2Vec2 x = b2MulT(frame, toB2(t.transformPoint(Vec3(1, 0, 0))));
    b2Vec2 y = b2MulT(frame, toB2(t.transformPoint(Vec3(0, 1, 0))));
    out[0] = o.x;
    out[1] = o.y;
    out[2] = x.x;
    out[3] = x.y;
    out[4] = y.x;
    out[5] = y.y;
}

void Collider::createFixtures(b2Body* body) {
    ShapeBuilder builder(transform(), body == staticBody_ ? poseOf(transform()) : body->GetTransform(), gameObject().name());
    buildShapes(builder);
    for (auto& shape : builder.shapes()) {
        b2FixtureDef def;
        def.shape = shape.get();
        def.friction = friction_;
        def.restitution = bounciness_;
        def.density = 0; // the Rigidbody sets the mass itself
        def.isSensor = trigger_;
        // Lets code that is handed a fixture find its way back to this collider.
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        fixtures_.push_back(body->CreateFixture(&def));
    }
    // A chain is one fixture with a child for each segment, so the fixture count alone is not
    // enough.
    onePiece_ = fixtures_.size() == 1 && fixtures_.front()->GetShape()->GetChildCount() == 1;
    // The baseline for the sync methods; it has to be taken anew with each set of fixtures.
    measurePlacement(placement_);
    syncedVersion_ = transform().version();
    layer_ = gameObject().layer();
}

void Collider::destroyFixtures() {
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

void Collider::syncStatic() {
    uint64_t v = transform().version();
    // An unchanged version means the transform has not changed since the last look, which spares
    // idle level geometry the parent search and the measuring.
    if (v == syncedVersion_) return;
    syncedVersion_ = v;
    if (nearestBody()) return attach(); // now under a body
    float now[6];
    measurePlacement(now);
    bool reshaped = false;
    for (int i = 0; i < 6; ++i) reshaped |= std::fabs(now[i] - placement_[i]) > 1e-6f;
    if (reshaped) return rebuild();
    // Only position or angle changed, so the existing fixtures stay and the body is moved under
    // them.
    b2Transform pose = poseOf(transform());
    staticBody_->SetTransform(pose.p, pose.q.GetAngle());
}

void Collider::syncPlacement() {
    syncedVersion_ = transform().version();
    // Catches a changed parent chain, including one that no longer holds a body, in which case
    // attach creates a static one.
    if (nearestBody() != body_) return attach();
    float now[6];
    measurePlacement(now);
    for (int i = 0; i < 6; ++i)
        if (std::fabs(now[i] - placement_[i]) > 1e-6f) return rebuild();
}

void Collider::refilter() {
    layer_ = gameObject().layer();
    if (layer_ < 0 || layer_ >= kLayerCount) layer_ = 0;
    for (b2Fixture* f : fixtures_) {
        // Makes Box2D check existing contacts against the filter again and look for new pairs.
        f->Refilter();
        f->GetBody()->SetAwake(true); // sleeping bodies would not notice new contacts
    }
    if (body_) body_->stir();
}

void Collider::setContactLayers(LayerMask layers) {
    if (layers == contactLayers_) return;
    contactLayers_ = layers;
    if (world_) refilter();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (world_ && slot_ != UINT32_MAX) world_->triggerChanged(this);
    // New fixtures end the old contacts and start the new kind afresh.
    shapeChanged();
    if (body_) body_->updateMassData();
}

void Collider::setFriction(float friction) {
    if (!finite(friction) || friction < 0) {
        Log::error("physics: refused friction " + std::to_string(friction) + " on \"" + gameObject().name() + "\"");
        return;
    }
    friction_ = friction;
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider::setBounciness(float bounciness) {
    if (!finite(bounciness) || bounciness < 0) {
        Log::error("physics: refused bounciness " + std::to_string(bounciness) + " on \"" + gameObject().name() + "\"");
        return;
    }
    // Values above 1 are capped rather than refused: 1.5 is stored as 1, while -0.5 is refused
    // above and leaves the old value.
    bounciness_ = std::min(bounciness, 1.0f);
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness_);
}

Rigidbody* Collider::attachedRigidbody() const { return body_; }

Bounds Collider::bounds() const {
    if (fixtures_.empty()) return Bounds{transform().position(), Vec3(0)};
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(0, 0);
    // The first child replaces the zero box; combining with it would stretch the result to the
    // world origin.
    bool first = true;
    for (b2Fixture* f : fixtures_) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, xf, i);
            if (f->GetShape()->GetType() != b2Shape::e_circle) {
                // Leave out Box2D's thin contact skin: report the shape as it was given.
                b2Vec2 skin(f->GetShape()->m_radius, f->GetShape()->m_radius);
                a.lowerBound += skin;
                a.upperBound -= skin;
            }
            if (first) box = a;
            else box.Combine(a);
            first = false;
        }
    }
    Vec3 lo = fromB2(box.lowerBound), hi = fromB2(box.upperBound);
    Vec3 ext = (hi - lo) * 0.5f;
    // Flat shapes have no depth, so the smaller half extent stands in: a box 4 wide and 2 high
    // gives extents 2, 1, 1.
    ext.z = std::min(ext.x, ext.y);
    return Bounds{(lo + hi) * 0.5f, ext};
}

Vec3 Collider::closestPoint(const Vec3& worldPoint) const {
    if (fixtures_.empty() || !finite(worldPoint)) return worldPoint;
    b2Vec2 p = toB2(worldPoint);
    float best = b2_maxFloat;
    b2Vec2 bestPoint = p;
    // The query point becomes a circle of radius zero, so b2Distance can measure from it to each
    // child shape.
    b2CircleShape dot;
    dot.m_radius = 0;
    dot.m_p.SetZero();
    b2Transform at(p, b2Rot(0));
    for (b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            // Edges and chains have no interior to be inside of, so they go straight to the
            // distance test.
            if (shape->GetType() != b2Shape::e_chain && shape->GetType() != b2Shape::e_edge && shape->TestPoint(xf, p))
                return worldPoint;
            b2DistanceInput in;
            in.proxyA.Set(&dot, 0);
            in.proxyB.Set(shape, i);
            in.transformA = at;
            in.transformB = xf;
            // A circle's proxy is just its centre, so without the radius the answer would be the
            // centre instead of the rim.
            in.useRadii = shape->GetType() == b2Shape::e_circle; // no contact skin on the others
            b2SimplexCache cache;
            // b2Distance reads the cache as a warm start, so it must be marked empty before each
            // fresh query.
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            if (out.distance < best) {
                best = out.distance;
                bestPoint = out.pointB;
            }
        }
    }
    return fromB2(bestPoint);
}

} // namespace wd
