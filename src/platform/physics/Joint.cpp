/*
 * Keeps a Box2D joint in step with the settings of its component. Enabling registers with the
 * current PhysicsWorld and tries to create the joint; if that can't happen yet, the world tries
 * again before each step. Setters that change the geometry go through rebuild(), which drops the
 * joint and makes a new one at the present poses. While the joint exists, both bodies list it in
 * joints_, and release() undoes that together with the Box2D joint. After each sub-step the world
 * asks checkBreak() whether the load was too much.
 */
#include "platform/physics/Joint.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace wd {

using namespace physics_units;

namespace {
void unlist(Rigidbody* body, Joint* joint, std::vector<Joint*>& list) {
    if (body) list.erase(std::remove(list.begin(), list.end(), joint), list.end());
}
} // namespace

Joint::~Joint() {
    release();
    if (world_) world_->removeJoint(this);
}

bool Joint::finite(float v) { return std::isfinite(v); }

void Joint::onEnable() {
    world_ = PhysicsWorld::current();
    if (!world_) {
        Log::error("physics: joint on \"" + gameObject().name() + "\" has no physics world to join");
        return;
    }
    world_->addJoint(this);
    tryCreate();
}

void Joint::onDisable() {
    release();
    if (world_) world_->removeJoint(this);
}

void Joint::onDestroy() {
    release();
    if (world_) world_->removeJoint(this);
    world_ = nullptr;
}

// Compares against connectedRaw_ too: when the reference already reads null but connectedRaw_
// still names a body, setting null is a real change, and the joint must be rebuilt against the
// fixed world.
void Joint::setConnectedBody(Rigidbody* body) {
    if (body == connected_.get() && (body != nullptr || connectedRaw_ == nullptr)) {
        connected_.reset(body);
        return;
    }
    connected_.reset(body);
    rebuild();
}

void Joint::setAnchor(const Vec3& a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
        return Log::error("physics: refused a non-finite joint anchor on \"" + gameObject().name() + "\"");
    anchor_ = a;
    rebuild();
}

// While the joint holds, the answer is the live Box2D anchor on body A, which tryCreate() makes
// the connected body or the ground. Otherwise it is the stored setting.
Vec3 Joint::connectedAnchor() const {
    if (joint_) {
        Vec3 world = fromB2(joint_->GetAnchorA());
        Rigidbody* c = connected_.get();
        return c ? c->transform().inverseTransformPoint(world) : world;
    }
    return connectedAnchor_;
}

// Choosing an anchor by hand turns auto-configuration off. The flags are set before rebuild() so
// that the joint it creates can see them.
void Joint::setConnectedAnchor(const Vec3& a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
        return Log::error("physics: refused a non-finite joint anchor on \"" + gameObject().name() + "\"");
    connectedAnchor_ = a;
    connectedAnchorSet_ = true;
    autoConnectedAnchor_ = false;
    rebuild();
}

// Infinity passes and means unbreakable; NaN and negative values leave the old limit in place.
void Joint::setBreakForce(float force) {
    if (std::isnan(force) || force < 0)
        return Log::error("physics: refused break force " + std::to_string(force) + " on \"" + gameObject().name() + "\"");
    breakForce_ = force;
}

void Joint::setBreakTorque(float torque) {
    if (std::isnan(torque) || torque < 0)
        return Log::error("physics: refused break torque " + std::to_string(torque) + " on \"" + gameObject().name() + "\"");
    breakTorque_ = torque;
}

void Joint::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    rebuild();
}

// Box2D turns the stored impulse into a force by multiplying with lastInvDt_, so the result is
// zero until a first sub-step has been solved.
Vec3 Joint::currentForce() const {
    if (!joint_) return Vec3(0);
    return fromB2(joint_->GetReactionForce(lastInvDt_));
}

Vec3 Joint::currentTorque() const {
    if (!joint_) return Vec3(0);
    return Vec3(0, 0, torqueFromB2(joint_->GetReactionTorque(lastInvDt_)));
}

float Joint::constraintTorque(float invDt) const { return joint_ ? joint_->GetReactionTorque(invDt) : 0.0f; }

void Joint::rebuild() {
    if (!world_ || broken_) return;
    release();
    tryCreate();
}

// Returns false without harm when something is not ready, since beforeStep() of the world calls
// again for unbroken joints that have no Box2D joint.
bool Joint::tryCreate() {
    if (joint_) return true;
    if (!world_ || broken_ || !isActiveAndEnabled()) return false;
    if (world_->isLocked()) return false; // picked up before the next step
    Rigidbody* own = getComponent<Rigidbody>();
    if (!own || !own->box2dBody()) return false;
    Rigidbody* other = connected_.get();
    if (other == own) {
        Log::error("physics: joint on \"" + gameObject().name() + "\" is connected to its own body");
        return false;
    }
    // This object's body is always Box2D's body B, so reaction forces, which Box2D reports for B,
    // are those on this body.
    b2Body* b = own->box2dBody();
    b2Body* a = other ? other->box2dBody() : world_->groundBody();
    if (!a) return false;
    Vec3 worldAnchor = transform().transformPoint(anchor_);
    joint_ = createJoint(world_->box2d(), a, b, worldAnchor);
    // A new joint to an awake body wakes a sleeping one in the next step: let the world know.
    world_->noteAwake(a);
    world_->noteAwake(b);
    if (!joint_) return false;
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    own_ = own;
    connectedRaw_ = other;
    own->joints_.push_back(this);
    if (other) other->joints_.push_back(this);
    return true;
}

// Does nothing without a joint, so the disable, destroy and destructor paths may each call it. The
// bodies are read from the joint before DestroyJoint frees it.
void Joint::release() {
    if (!joint_) return;
    if (world_) {
        // Box2D wakes both bodies of a joint it removes.
        world_->noteAwake(joint_->GetBodyA());
        world_->noteAwake(joint_->GetBodyB());
        world_->box2d().DestroyJoint(joint_);
    }
    joint_ = nullptr;
    if (own_) unlist(own_, this, own_->joints_);
    if (connectedRaw_) unlist(connectedRaw_, this, connectedRaw_->joints_);
    own_ = nullptr;
    connectedRaw_ = nullptr;
}

// Force is tested before torque, and only a load strictly above its limit breaks. Torque scales
// with length squared: 3 in Box2D units is compared as 12.
bool Joint::checkBreak(float invDt, float& reported) {
    lastInvDt_ = invDt;
    if (!joint_ || (std::isinf(breakForce_) && std::isinf(breakTorque_))) return false;
    float force = glm::length(fromB2(joint_->GetReactionForce(invDt)));
    float torque = std::fabs(torqueFromB2(constraintTorque(invDt)));
    if (force > breakForce_) {
        reported = force;
        return true;
    }
    if (torque > breakTorque_) {
        reported = torque;
        return true;
    }
    return false;
}

} // namespace wd
