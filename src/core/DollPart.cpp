/*
 * Turns contact speed into damage and carries it through rising thresholds: a hit flashes the
 * sprites and sheds blood, a harder one also shows the bone. awake gathers the sprites, the bone
 * and the joint from the object, and setPart then ties them to a doll, without which damage is
 * ignored. The owner learns of results through the OnHit, OnBoneBreak and OnTear events. update
 * fades the flash and watches for the joint's disappearance, which is how a tear is noticed.
 */
#include "core/DollPart.h"

#include "core/Doll.h"
#include "core/GameController.h"
#include "core/GameTimeManager.h"
#include "common/Hook.h"
#include "core/IGameParticles.h"
#include "core/IGameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <cmath>

namespace {
bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
bool isCorePart(const std::string& name) { return name == "Head" || name == "Hip" || name == "Spine" || name == "Chest"; }
} // namespace

void DollPart::awake() {
    for (wd::Transform* child : transform().children()) {
        wd::GameObject& c = child->gameObject();
        // Skipping the rest of the loop keeps the bone out of listSprite, so flash and the sorting
        // order leave it alone. If several children match, the last one is kept.
        if (c.name().find("bone") != std::string::npos) {
            boneSpite.reset(&c);
            continue;
        }
        if (auto* sprite = c.getComponent<wd::SpriteRenderer>()) listSprite.push_back(sprite);
        for (wd::Transform* grandchild : child->children()) {
            wd::GameObject& g = grandchild->gameObject();
            if (!g.name().ends_with("Cloth")) continue;
            if (auto* cloth = g.getComponent<wd::SpriteRenderer>()) {
                listClothSprite.push_back(cloth);
                // Stays index for index with listClothSprite; flash needs these saved colours to
                // restore each cloth after a hit.
                clothColors_.push_back(cloth->color);
            }
        }
    }
    partHingeJoint.reset(getComponent<wd::HingeJoint>());
    rigidbody = getComponent<wd::Rigidbody>();
    if (wd::HingeJoint* joint = partHingeJoint.get()) {
        // teared starts true and is cleared only when a joint exists, so a part that never had one
        // does not report a tear.
        teared = false;
        jointAnchor = joint->anchor();
        if (wd::Rigidbody* body = joint->connectedBody()) connected.reset(body->getComponent<DollPart>());
    }
}

const std::string& DollPart::name() const { return gameObject().name(); }
int DollPart::minDamage() const { return doll ? doll->minDamage : 0; }

// Must run after awake, which finds the joint and fills the sprite lists used here.
void DollPart::setPart(Doll* owner, float multi, const wd::Color& color, int orderInLayer, float jointBreakForce) {
    partDamageMulti = multi;
    doll = owner;
    baseColor = color;
    if (wd::HingeJoint* joint = partHingeJoint.get()) {
        joint->setBreakForce(jointBreakForce);
        joint->setBreakTorque(jointBreakForce);
    }
    for (wd::SpriteRenderer* sprite : listSprite)
        if (sprite->gameObject().name() != "rrr") sprite->sortingOrder = orderInLayer;
    // One above the skin, so clothes are drawn over it.
    for (wd::SpriteRenderer* cloth : listClothSprite) cloth->sortingOrder = orderInLayer + 1;
    flash(0);
}

void DollPart::flash(float amount) {
    // The ends return exact colours without blending. With hitTime 2 and lerping at 0.5, update
    // passes 0.25, a quarter of the way to the hit colour.
    auto mix = [&](const wd::Color& own) { return amount >= 1 ? hitColor : amount <= 0 ? own : wd::lerp(own, hitColor, amount); };
    const wd::Color skin = mix(baseColor);
    for (wd::SpriteRenderer* sprite : listSprite)
        if (sprite->gameObject().name() != "rrr") sprite->color = skin;
    for (size_t i = 0; i < listClothSprite.size(); ++i) listClothSprite[i]->color = mix(clothColors_[i]);
}

bool DollPart::isTorn() const { return doll && contains(doll->listTearedPart, name()); }

void DollPart::onCollisionEnter(const wd::Collision& collision) {
    // Ground detection runs even for a part that has no doll yet.
    GroundDetector::onCollisionEnter(collision);
    if (!doll) return;
    // The fraction is dropped: a relative speed of 7 with a multiplier of 1.5 gives 10.5, so 10
    // damage.
    const int damage = int(std::trunc(glm::length(collision.relativeVelocity) * partDamageMulti));
    Damage(damage, collision.contactCount > 0 ? collision.getContact(0).point : transform().position());
}

void DollPart::Damage(int damage, const wd::Vec3& position) {
    if (!doll || isTorn() || damage <= doll->minDamage) return;
    showHit();
    OnHit(damage, this);
    if (auto* particles = Hook<IGameParticles>::get()) particles->showParticle(doll->bloodPrefab, position, 3);
    // isTorn is asked a second time because a listener of OnHit may have torn the part meanwhile.
    if (damage <= doll->partBreakForce || isTorn()) return;
    showBone();
    OnBoneBreak(damage, this);
}

void DollPart::showHit() {
    // Restarts the fade from full, even when an earlier flash is still running.
    lerping = hitTime;
    flash(1);
    if (doll && doll->allowSound && PlayerPersistentData::soundOn()) {
        doll->onSound("hit");
        playOwnSource(hitAudio, "hit", false);
    }
}

void DollPart::showBone() {
    if (!doll) return;
    // This runs before OnBoneBreak is raised, so a listener that records the name there does not
    // cancel the slow motion of that same break.
    if (isCorePart(name()) && !contains(doll->listBreakPart, name()) && PlayerPersistentData::slowOn())
        if (GameTimeManager* time = GameTimeManager::instance()) time->slowTime(boneShowTime);
    // A second break restarts the display; otherwise the first routine's pending hide would switch
    // the bone off too early.
    if (boneRoutine_) stopRoutine(boneRoutine_);
    boneRoutine_ = startRoutine(boneDisplay());
    if (doll->allowSound && PlayerPersistentData::soundOn()) {
        doll->onSound("bonebreak");
        playOwnSource(boneBreakAudio, "bonebreak", true);
    }
}

wd::Routine DollPart::boneDisplay() {
    if (auto* bone = boneSpite.get()) bone->setActive(true);
    co_await wd::seconds(boneShowTime);
    // The bone is fetched again because it may have been destroyed during the wait.
    if (auto* bone = boneSpite.get()) bone->setActive(false);
    boneRoutine_ = 0;
}

void DollPart::update() {
    if (lerping > 0) {
        lerping -= wd::Time::deltaTime();
        // lerping can fall below zero on the last step; clamping it to 0 gives the parts back
        // exactly their own colours.
        flash(std::max(0.0f, lerping) / hitTime);
    }
    if (!partHingeJoint.get() && !teared) {
        // Set before the event is raised, so the tear is reported once.
        teared = true;
        OnTear(this);
        if (auto* particles = Hook<IGameParticles>::get(); particles && doll)
            particles->showTearParticle(doll->bloodTearPrefab, this, connected.get());
    }
}

void DollPart::SetSpring(float springForce, float damper, float angle) {
    wd::HingeJoint* joint = partHingeJoint.get();
    if (!joint) return;
    joint->setSpring(wd::JointSpring{springForce, damper, angle});
    joint->setUseSpring(true);
}

void DollPart::SetSpring(float springForce, float damper) {
    // Uses the joint's present angle as the target, so the spring holds the limb in its current
    // bend.
    if (wd::HingeJoint* joint = partHingeJoint.get()) SetSpring(springForce, damper, joint->angle());
}

void DollPart::IgnoreCollider(wd::Collider& collider) {
    if (doll) doll->IngnoreCollider(collider);
}

void DollPart::ChangePitch(float value) {
    pitch = value;
    if (hitAudio) hitAudio->pitch = value;
    if (boneBreakAudio) boneBreakAudio->pitch = value;
}

void DollPart::setAudioComponent(wd::GameObject& audioComponent) {
    // The order of the children decides which sound is which; a missing child leaves its source
    // null.
    const auto& children = audioComponent.transform().children();
    hitAudio = children.size() > 0 ? children[0]->gameObject().getComponent<wd::AudioSource>() : nullptr;
    boneBreakAudio = children.size() > 1 ? children[1]->gameObject().getComponent<wd::AudioSource>() : nullptr;
}
