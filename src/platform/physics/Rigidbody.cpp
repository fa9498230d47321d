/*
 * Keeps a component's settings and its Box2D body in agreement, with the transform as the pose the
 * rest of the game sees. Enabling builds the body from stored fields, pulls in the colliders below
 * it and registers it with the world; disabling reverses this and keeps the velocities for later.
 * Setters store their value first and touch Box2D if a body exists, so they also work while the
 * object is inactive. Around a step, syncFromTransform carries outside pose changes and move
 * targets into Box2D, and writeToTransform carries the result back. A stored transform version
 * tells the component's own writes from outside ones.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace wd {

using namespace physics_units;

namespace {
// Checks z as well, although the plane simulation drops it, so a vector with a NaN in any
// component is refused whole.
bool finiteVec(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Inertia of a body without solid shapes: a disc of half a unit radius.
constexpr float kBareRadius = 0.25f; // metres
} // namespace

Rigidbody::Rigidbody() { setEngineRole(EngineRole::Rigidbody); }

Rigidbody::~Rigidbody() {
    if (body_) destroyBody();
}

bool Rigidbody::checkBody(const char* what) const {
    (void)what;
    return body_ != nullptr;
}

// Without a world the body stays null and the component is inert: setters still store their
// fields, forces are dropped, and the next enable looks for a world again.
void Rigidbody::onEnable() {
    world_ = PhysicsWorld::current();
    if (!world_) {
        Log::error("physics: rigidbody on \"" + gameObject().name() + "\" has no physics world to join");
        return;
    }
    createBody();
}

void Rigidbody::onDisable() {
    if (body_) {
        // Must be read before destroyBody, because velocity() falls back to the pending value once
        // the body is gone. createBody hands both values back to a dynamic body.
        pendingVelocity_ = velocity();
        pendingAngular_ = body_->GetAngularVelocity();
        destroyBody();
    }
}

void Rigidbody::onDestroy() {
    if (body_) destroyBody();
}

void Rigidbody::createBody() {
    if (body_ || !world_) return;
    b2BodyDef def;
    def.type = kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    Transform& t = transform();
    Quat q = t.rotation();
    // The angle is brought down to at most half a turn, so 270 degrees becomes -90. What is left
    // of q after removing that turn about z, such as a flip, goes into baseRotation_;
    // writeToTransform multiplies the two together again.
    float angle = angleZ(q) * kDegToRad;
    if (angle > kPi) angle -= 2 * kPi;
    baseRotation_ = glm::normalize(glm::inverse(rotationZ(angle * kRadToDeg)) * q);
    def.position = toB2(t.position());
    def.angle = angle;
    // A kinematic body starts at rest, since Box2D would otherwise carry it along at the old
    // velocity with nothing to slow it.
    if (!kinematic_) {
        def.linearVelocity = toB2(pendingVelocity_);
        def.angularVelocity = pendingAngular_;
    }
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = useGravity_ ? 1.0f : 0.0f;
    def.fixedRotation = freezeRotation();
    def.bullet = continuous_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->box2d().CreateBody(&def);
    frozenPosition_ = t.position();
    planeZ_ = frozenPosition_.z;
    // Recording the version here keeps the first syncFromTransform from taking the starting pose
    // for an outside change.
    syncedVersion_ = t.version();
    world_->addBody(this);
    t.watch();
    // Colliders of this object and of children without a closer body move onto this body.
    for (Collider* c : gameObject().getComponentsInChildren<Collider>())
        if (c->world_ && c->slot_ != UINT32_MAX && c->nearestBody() == this && c->body_ != this) c->attach();
    // Runs even when no collider was attached, so that a bare body still gets mass_ and the
    // fallback inertia.
    updateMassData();
}

void Rigidbody::destroyBody() {
    if (!body_) return;
    // Iterates over copies, because detachCollider erases from colliders_ and would invalidate a
    // loop over the member. Fixtures go before the body: DestroyBody frees any that remain, which
    // would leave the colliders holding dangling pointers.
    auto joints = joints_;
    for (Joint* j : joints) j->release();
    auto colliders = colliders_;
    for (Collider* c : colliders) c->detach();
    if (world_) {
        world_->removeBody(this);
        world_->box2d().DestroyBody(body_);
        transform().unwatch();
    }
    touching_.clear();
    // Cleared before the colliders are attached again, so attachCollider on this component returns
    // at once instead of taking them back.
    body_ = nullptr;
    // Colliders still in use fall back to a body further up, or become fixed geometry.
    for (Collider* c : colliders)
        if (c->world_ && c->slot_ != UINT32_MAX && c->isActiveAndEnabled()) c->attach();
}

void Rigidbody::attachCollider(Collider* c) {
    if (!body_) return;
    c->body_ = this;
    colliders_.push_back(c);
    // The fixtures must exist before updateMassData, which reads the shapes from them.
    c->createFixtures(body_);
    updateMassData();
}

void Rigidbody::detachCollider(Collider* c) {
    c->destroyFixtures();
    c->body_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    updateMassData();
}

// Spreads mass_ evenly over the area of the solid shapes. ComputeMass with density 1 yields area
// as mass, so areas 1 and 3 centred at x = 0 and x = 4 give a centre of 12 / 4 = 3. With mass_ = 2
// the summed inertia is then scaled by 2 / 4. It has to run again whenever the shapes, the mass,
// the body type or the fixed-rotation flag change.
void Rigidbody::updateMassData() {
    if (!body_) return;
    float area = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    float smallest = b2_maxFloat;
    for (Collider* c : colliders_) {
        for (b2Fixture* f : c->fixtures_) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
            b2Vec2 ext = box.GetExtents();
            // Extents are half sizes. Triggers count towards the smallest extent but are skipped
            // for mass, so a large trigger zone does not make a body heavier or harder to turn.
            smallest = std::min(smallest, std::min(ext.x, ext.y));
            if (c->trigger_) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, 1.0f);
            area += md.mass;
            centre += md.mass * md.center;
            inertia += md.I;
        }
    }
    minExtent_ = smallest == b2_maxFloat ? 0.5f : lengthFromB2(smallest);
    // Placed after minExtent_ is set, so kinematic bodies get an up-to-date extent too; mass data
    // has meaning for dynamic bodies only.
    if (body_->GetType() != b2_dynamicBody) return;
    b2MassData data;
    data.mass = mass_;
    // With no solid shape the area is zero and the divisions below would fail. The disc formula
    // applies instead: for mass 1 it gives 0.5 * 1 * 0.25 * 0.25 = 0.03125.
    if (area > b2_epsilon) {
        data.center = (1.0f / area) * centre;
        data.I = inertia * (mass_ / area); // about the body origin, as Box2D wants it
    } else {
        data.center.SetZero();
        data.I = 0.5f * mass_ * kBareRadius * kBareRadius;
    }
    body_->SetMassData(&data);
}

void Rigidbody::setMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0)
        return Log::error("physics: refused mass " + std::to_string(mass) + " on \"" + gameObject().name() + "\"");
    mass_ = mass;
    updateMassData();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // A pending move belongs to the old mode; left in place, it would still drive the body's
    // velocity and final pose in the next step.
    hasMoveTarget_ = false;
    if (!body_) return;
    applyType();
}

void Rigidbody::applyType() {
    stir();
    if (kinematic_) {
        // SetType leaves the velocity of a body turned kinematic as it was, so both parts are
        // zeroed here to stop it from coasting on.
        body_->SetType(b2_kinematicBody);
        body_->SetLinearVelocity(b2Vec2(0, 0));
        body_->SetAngularVelocity(0);
    } else {
        body_->SetType(b2_dynamicBody);
        // SetType makes Box2D recompute mass from fixture densities, so mass_ and the inertia
        // derived from it have to be put back.
        updateMassData();
        body_->SetAwake(true);
    }
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (body_) {
        body_->SetGravityScale(use ? 1.0f : 0.0f);
        // A sleeping body is not integrated, so without waking it a change of gravity would go
        // unnoticed until something else disturbed it.
        body_->SetAwake(true);
        stir();
    }
}

void Rigidbody::setDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0)
        return Log::error("physics: refused drag " + std::to_string(drag) + " on \"" + gameObject().name() + "\"");
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody::setAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0)
        return Log::error("physics: refused angular drag " + std::to_string(drag) + " on \"" + gameObject().name() + "\"");
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody::setMaxAngularVelocity(float w) {
    if (!std::isfinite(w) || w < 0)
        return Log::error("physics: refused maximum angular velocity " + std::to_string(w) + " on \"" + gameObject().name() +
                          "\"");
    maxAngularVelocity_ = w;
    clampAngularVelocity();
    stir();
}

void Rigidbody::clampAngularVelocity() {
    if (!body_) return;
    float w = body_->GetAngularVelocity();
    // Keeps the direction of the spin: with a limit of 7, a velocity of -9 becomes -7.
    if (std::fabs(w) > maxAngularVelocity_) body_->SetAngularVelocity(std::copysign(maxAngularVelocity_, w));
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    bool wasFrozen = freezeRotation();
    constraints_ = constraints;
    // Position freezes hold the place the body has at this call, and writeToTransform returns the
    // frozen axes to it after a step. Setting the same constraints again therefore moves the hold
    // point to the current position.
    frozenPosition_ = position();
    stir();
    if (body_ && wasFrozen != freezeRotation()) {
        body_->SetFixedRotation(freezeRotation());
        updateMassData(); // Box2D resets the mass when this changes
    }
}

void Rigidbody::setFreezeRotation(bool freeze) {
    setConstraints(freeze ? (constraints_ | RigidbodyConstraints::FreezeRotationZ)
                          : (constraints_ & ~RigidbodyConstraints::FreezeRotationZ));
}

void Rigidbody::setContinuousCollision(bool on) {
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

Vec3 Rigidbody::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!finiteVec(v)) return Log::error("physics: refused a non-finite velocity on \"" + gameObject().name() + "\"");
    if (!body_) {
        // z is dropped here as it is when a body exists, so velocity() reads the same in both
        // states.
        pendingVelocity_ = Vec3(v.x, v.y, 0);
        return;
    }
    body_->SetLinearVelocity(toB2(v));
    stir();
}

Vec3 Rigidbody::angularVelocity() const { return Vec3(0, 0, body_ ? body_->GetAngularVelocity() : pendingAngular_); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!finiteVec(w)) return Log::error("physics: refused a non-finite angular velocity on \"" + gameObject().name() + "\"");
    // Clamped first, then zeroed when rotation is frozen, so the pending value obeys the same
    // limits as a live one.
    float z = std::clamp(w.z, -maxAngularVelocity_, maxAngularVelocity_);
    if (freezeRotation()) z = 0;
    if (!body_) {
        pendingAngular_ = z;
        return;
    }
    body_->SetAngularVelocity(z);
    stir();
}

// Adds the part of the velocity that comes from spin at that point. Without a body, or for a
// non-finite point, the plain linear velocity is returned.
Vec3 Rigidbody::getPointVelocity(const Vec3& p) const {
    if (!body_ || !finiteVec(p)) return velocity();
    return fromB2(body_->GetLinearVelocityFromWorldPoint(toB2(p)));
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

// The z of `p` is ignored and the transform keeps its own. Transform and body are both moved now
// and the version is recorded, so the next sync does not treat the teleport as an outside change.
// The hold point moves along, otherwise a frozen axis would snap back after the step.
void Rigidbody::setPosition(const Vec3& p) {
    if (!finiteVec(p)) return Log::error("physics: refused a non-finite position on \"" + gameObject().name() + "\"");
    Transform& t = transform();
    planeZ_ = t.position().z;
    t.setPosition(Vec3(p.x, p.y, planeZ_));
    frozenPosition_ = p;
    if (body_) {
        body_->SetTransform(toB2(p), body_->GetAngle());
        syncedVersion_ = t.version();
    }
}

void Rigidbody::setRotation(const Quat& q) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return Log::error("physics: refused a non-finite rotation on \"" + gameObject().name() + "\"");
    // The new version is deliberately left unrecorded here, unlike in setPosition: the mismatch is
    // what makes syncFromTransform recompute the angle and baseRotation_.
    transform().setRotation(q); // picked up before the next step
}

void Rigidbody::movePosition(const Vec3& p) {
    if (!finiteVec(p)) return Log::error("physics: refused a non-finite position on \"" + gameObject().name() + "\"");
    if (!kinematic_ || !body_) return setPosition(p);
    // One target holds both position and angle. The first call of a step fills the other half with
    // the current value, so moving alone does not turn the body towards a stale angle, and a later
    // moveRotation adds to the same target.
    if (!hasMoveTarget_) moveAngle_ = body_->GetAngle();
    hasMoveTarget_ = true;
    movePosition_ = Vec3(p.x, p.y, 0);
    stir();
}

void Rigidbody::moveRotation(const Quat& q) {
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return Log::error("physics: refused a non-finite rotation on \"" + gameObject().name() + "\"");
    if (!kinematic_ || !body_) return setRotation(q);
    if (!hasMoveTarget_) movePosition_ = fromB2(body_->GetPosition());
    hasMoveTarget_ = true;
    float target = angleZ(q) * kDegToRad;
    float current = body_->GetAngle();
    // The nearest turn to the target, so a kinematic body never spins the long way round.
    float delta = std::remainder(target - current, 2 * kPi);
    // Box2D angles are continuous and may exceed a full turn. From 350 degrees to a target of 10,
    // the delta is +20 and the stored angle 370, not a turn back by 340.
    moveAngle_ = current + delta;
    stir();
}

Vec3 Rigidbody::worldCenterOfMass() const { return body_ ? fromB2(body_->GetWorldCenter()) : transform().position(); }

Vec3 Rigidbody::centerOfMass() const { return body_ ? worldCenterOfMass() - fromB2(body_->GetPosition()) : Vec3(0); }

float Rigidbody::inertia() const {
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    // GetInertia is about the body origin, so the parallel-axis term is taken off to get the value
    // about the centre of mass. With mass 2, a centre 3 away and 20 from Box2D, the result is 20 -
    // 18 = 2.
    return torqueFromB2(body_->GetInertia() - body_->GetMass() * b2Dot(c, c));
}

// Shared path of the linear force methods; kinematic bodies ignore it. Box2D divides by mass, so
// the two mass-independent modes multiply by it first. Forces accumulate until the step, whereas
// impulses change the velocity at once. Without a point the push acts at the centre of mass and
// causes no spin.
void Rigidbody::applyForceTo(const Vec3& force, const Vec3* point, ForceMode mode) {
    if (!finiteVec(force) || (point && !finiteVec(*point)))
        return Log::error("physics: refused a non-finite force on \"" + gameObject().name() + "\"");
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    b2Vec2 f = toB2(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= body_->GetMass();
    b2Vec2 at = point ? toB2(*point) : body_->GetWorldCenter();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body_->ApplyForce(f, at, true);
    else body_->ApplyLinearImpulse(f, at, true);
    stir();
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) { applyForceTo(force, nullptr, mode); }

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    applyForceTo(transform().transformDirection(localForce), nullptr, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    applyForceTo(force, &worldPoint, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!finiteVec(torque)) return Log::error("physics: refused a non-finite torque on \"" + gameObject().name() + "\"");
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Accelerations and velocity changes are in radians, the same in both unit systems.
    float t = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? torque.z * torqueToB2(inertia())
                                                                                     : torqueToB2(torque.z);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body_->ApplyTorque(t, true);
    else body_->ApplyAngularImpulse(t, true);
    stir();
}

void Rigidbody::addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !finiteVec(position))
        return Log::error("physics: refused a non-finite explosion on \"" + gameObject().name() + "\"");
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    float distance = kInfinity;
    // The nearest collider surface decides the falloff, while the direction below uses the centre
    // of mass. At distance 4 with radius 10 the scale is 0.6, so a force of 100 pushes with 60. A
    // radius of zero or less means full force at any distance.
    for (Collider* c : colliders_) distance = std::min(distance, glm::length(c->closestPoint(position) - position));
    if (colliders_.empty()) distance = glm::length(worldCenterOfMass() - position);
    float scale = 1;
    if (radius > 0) {
        if (distance > radius) return;
        scale = 1 - distance / radius;
    }
    Vec3 from = position - Vec3(0, upwardsModifier, 0);
    Vec3 dir = worldCenterOfMass() - from;
    dir.z = 0;
    float len = glm::length(dir);
    // A blast right at the centre of mass has no direction, so it pushes straight up rather than
    // dividing by zero.
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    applyForceTo(dir * (force * scale), nullptr, mode);
}

bool Rigidbody::isSleeping() const { return body_ && !body_->IsAwake(); }
void Rigidbody::sleep() {
    if (!body_) return;
    // Box2D also zeroes the velocities and pending forces of a body put to sleep, so waking it
    // later does not resume the old motion.
    body_->SetAwake(false);
    stir(); // a body put to sleep against an awake one wakes again in the next step
}
void Rigidbody::wakeUp() {
    if (!body_) return;
    body_->SetAwake(true);
    stir();
}

void Rigidbody::stir() {
    if (body_ && world_) world_->activate(this);
}

// Needs a body, as does writeToTransform; neither checks for null. The pose is taken over before
// the move velocity is computed, so that velocity starts from where the body now is.
void Rigidbody::syncFromTransform(float dt) {
    Transform& t = transform();
    uint64_t v = t.version();
    externalChange_ = v != syncedVersion_;
    if (externalChange_) {
        syncedVersion_ = v;
        Quat q = t.rotation();
        float angle = angleZ(q) * kDegToRad;
        if (angle > kPi) angle -= 2 * kPi;
        baseRotation_ = glm::normalize(glm::inverse(rotationZ(angle * kRadToDeg)) * q);
        b2Vec2 p = toB2(t.position());
        // Keep Box2D's continuous angle when the transform only restates it.
        float current = body_->GetAngle();
        // A body at 370 degrees whose transform says 10 gives a delta of 0 and keeps 370. The
        // small tolerances below stop rounding in the conversions from counting as a move.
        float delta = std::remainder(angle - current, 2 * kPi);
        if (b2DistanceSquared(p, body_->GetPosition()) > 1e-12f || std::fabs(delta) > 1e-6f)
            body_->SetTransform(p, current + delta);
        frozenPosition_ = t.position();
        planeZ_ = frozenPosition_.z;
    }
    // Reaches the target through velocity rather than a teleport, so contacts see the motion and
    // push other bodies: 0.5 metres in a step of 0.02 s becomes 25 m/s. A zero dt would divide by
    // zero.
    if (hasMoveTarget_ && dt > 0) {
        b2Vec2 to = toB2(movePosition_);
        body_->SetLinearVelocity((1.0f / dt) * (to - body_->GetPosition()));
        body_->SetAngularVelocity((moveAngle_ - body_->GetAngle()) / dt);
    }
}

void Rigidbody::writeToTransform() {
    if (hasMoveTarget_) {
        // Land exactly on the asked pose and stop there.
        body_->SetTransform(toB2(movePosition_), moveAngle_);
        body_->SetLinearVelocity(b2Vec2(0, 0));
        body_->SetAngularVelocity(0);
        hasMoveTarget_ = false;
    }
    // Box2D has no per-axis position lock, so the body may drift while stepping; the frozen axes
    // are put back and their velocity removed afterwards, and the free axis keeps its own.
    if (hasFlag(constraints_, RigidbodyConstraints::FreezePositionX) ||
        hasFlag(constraints_, RigidbodyConstraints::FreezePositionY)) {
        b2Vec2 p = body_->GetPosition(), v = body_->GetLinearVelocity();
        b2Vec2 hold = toB2(frozenPosition_);
        if (hasFlag(constraints_, RigidbodyConstraints::FreezePositionX)) {
            p.x = hold.x;
            v.x = 0;
        }
        if (hasFlag(constraints_, RigidbodyConstraints::FreezePositionY)) {
            p.y = hold.y;
            v.y = 0;
        }
        body_->SetTransform(p, body_->GetAngle());
        body_->SetLinearVelocity(v);
    }
    Transform& t = transform();
    Vec3 p = fromB2(body_->GetPosition());
    p.z = planeZ_;
    t.setPositionAndRotation(p, rotationZ(body_->GetAngle() * kRadToDeg) * baseRotation_);
    // Has to follow the transform write, which changes the version; otherwise the next sync would
    // read this write as an outside change.
    syncedVersion_ = t.version();
}

} // namespace wd
