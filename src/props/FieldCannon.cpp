/*
 * Builds a cannon that throws a doll along its barrel when one gets inside, and animates the
 * recoil. A trigger around the barrel reports colliders to dollInBarrel(), which asks loaded()
 * whether a shot is allowed and calls fire() if so. fire() gives the nearby doll parts one common
 * velocity, plays the effects and starts the recoil that update() then runs. The shot count, the
 * time of the last shot and the last physics step with a doll inside decide when it may fire
 * again. Reload() returns it to its unfired state.
 */
#include "props/FieldCannon.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/DollPart.h"
#include "core/GameLayers.h"
#include "core/IGameParticles.h"
#include "core/IGameSounds.h"
#include "core/IIngameCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"
#include "props/SceneHazards.h"

#include <cmath>

namespace {

// The carriage's measures, in units from the cannon's origin where its wheel meets the ground.
constexpr float kWheelRadius = 1.3f;
constexpr float kTrunnionHeight = 2.2f;
constexpr float kBreech = -2.3f; // along the barrel from the trunnions
constexpr float kMuzzle = 4.9f;
// The recoil goes 0.7 units back in 0.06 seconds and returns in 0.55, so it lasts 0.61 seconds in
// all.
constexpr float kKickBack = 0.7f;
constexpr float kKickTime = 0.06f;
constexpr float kReturnTime = 0.55f;

// A barrel thick at the breech and slimmer towards the muzzle, in the unit square.
std::vector<wd::Vec2> taperedTube(float muzzleShare) {
    // The share is the muzzle's height relative to the breech: 0.7 gives a half height of 0.35 at
    // the right end against 0.5 at the left.
    const float m = 0.5f * muzzleShare;
    return {{-0.5f, -0.5f}, {0.5f, -m}, {0.5f, m}, {-0.5f, 0.5f}};
}

void drawWheel(wd::GameObject& root, wd::Vec2 at) {
    const wd::Color iron = wd::Color::bytes(58, 60, 66);
    const wd::Color wood = wd::Color::bytes(150, 104, 58);
    const float d = kWheelRadius * 2;
    look::shape(root, "Rim", look::outlined(wd::ShapeStyle::ellipse()), {d, d}, iron, at, look::kFront);
    look::shape(root, "Felloe", look::outlined(wd::ShapeStyle::ellipse(), 0.04f), {d * 0.84f, d * 0.84f}, wood, at,
                look::kFront + 1);
    look::shape(root, "Inside", wd::ShapeStyle::ellipse(), {d * 0.66f, d * 0.66f}, look::darker(wood, 0.55f), at,
                look::kFront + 2);
    // Each bar crosses the whole wheel through the hub, so six bars 30 degrees apart look like
    // twelve spokes.
    for (int i = 0; i < 6; ++i)
        look::shape(root, "Spoke" + std::to_string(i), look::outlined(wd::ShapeStyle::rect(), 0.03f), {d * 0.72f, 0.16f}, wood,
                    at, look::kFront + 3, float(i) * 30.0f);
    look::shape(root, "Hub", look::outlined(wd::ShapeStyle::ellipse(), 0.04f), {0.6f, 0.6f}, iron, at, look::kFront + 4);
}

void drawCarriage(wd::GameObject& root) {
    const wd::Color wood = wd::Color::bytes(120, 82, 46);
    // The trail runs from the axle back down to the ground, where it rests.
    const wd::Vec2 axle{0, kWheelRadius}, foot{-4.4f, 0.3f};
    const wd::Vec2 mid = (axle + foot) * 0.5f;
    // Axle to foot is about 4.51 units; the extra 0.6 lets the beam reach 0.3 past both points.
    // The slope comes to about 12.8 degrees.
    const float length = glm::length(axle - foot) + 0.6f;
    const float slope = std::atan2(axle.y - foot.y, axle.x - foot.x) / float(M_PI) * 180.0f;
    look::shape(root, "Trail", look::outlined(wd::ShapeStyle::roundedRect(0.1f)), {length, 0.7f}, wood, mid, look::kBack, slope);
    // The offset is at right angles to the beam, towards its lower side, so the shade stays along
    // the bottom edge if the slope changes.
    look::shape(root, "TrailShade", wd::ShapeStyle::rect(), {length - 0.3f, 0.18f}, look::darker(wood, 0.25f),
                mid + wd::Vec2(std::sin(slope * float(M_PI) / 180.0f), -std::cos(slope * float(M_PI) / 180.0f)) * 0.2f,
                look::kBack + 1, slope);
    // The cheek that holds the trunnions above the axle.
    look::shape(root, "Cheek",
                look::outlined(wd::ShapeStyle::polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.3f, 0.5f}, {-0.4f, 0.5f}})),
                {2.2f, kTrunnionHeight - kWheelRadius + 0.7f}, wood, {-0.3f, (kTrunnionHeight + kWheelRadius) * 0.5f - 0.1f},
                look::kBack + 2);
}

// The barrel with its bands, muzzle ring and knob, on `tube` (which kicks back along its length).
void drawBarrel(wd::GameObject& tube) {
    const wd::Color iron = wd::Color::bytes(62, 66, 74);
    const wd::Color band = wd::Color::bytes(96, 100, 110);
    // Positions along the tube are measured from the trunnions at x = 0, so it runs from -2.3 to
    // 4.9: 7.2 long, with its centre at 1.3.
    const float length = kMuzzle - kBreech;
    const wd::Vec2 centre{(kMuzzle + kBreech) * 0.5f, 0};
    look::shape(tube, "Knob", look::outlined(wd::ShapeStyle::ellipse()), {0.8f, 0.8f}, iron, {kBreech - 0.3f, 0}, look::kBody);
    look::shape(tube, "Tube", look::outlined(wd::ShapeStyle::polygon(taperedTube(0.7f))), {length, 1.7f}, iron, centre,
                look::kBody + 1);
    // Light along the top, shade along the bottom.
    look::shape(tube, "Shine", wd::ShapeStyle::polygon(taperedTube(0.6f)), {length - 0.5f, 0.25f},
                wd::Color::bytes(130, 136, 148), centre + wd::Vec2(0, 0.45f), look::kBody + 2);
    look::shape(tube, "Shade", wd::ShapeStyle::polygon(taperedTube(0.6f)), {length - 0.5f, 0.3f}, look::darker(iron, 0.35f),
                centre + wd::Vec2(0, -0.45f), look::kBody + 2);
    for (float x : {kBreech + 0.5f, 0.0f, 2.6f}) {
        // Follows the tube's taper and stands out by 0.15 in total: at x = 0 the tube is about
        // 1.54 high and the band about 1.69. The 0.3 matches the 0.7 share given to taperedTube(),
        // so the two must change together.
        const float height = 1.7f * (1 - 0.3f * (x - kBreech) / length) + 0.15f;
        look::shape(tube, "Band", look::outlined(wd::ShapeStyle::roundedRect(0.05f), 0.04f), {0.35f, height}, band, {x, 0},
                    look::kBody + 3);
    }
    look::shape(tube, "MuzzleRing", look::outlined(wd::ShapeStyle::roundedRect(0.08f)), {0.55f, 1.5f}, band, {kMuzzle - 0.2f, 0},
                look::kBody + 3);
    look::shape(tube, "Bore", wd::ShapeStyle::ellipse(), {0.22f, 0.8f}, wd::Color::bytes(20, 20, 24), {kMuzzle + 0.04f, 0},
                look::kBody + 4);
}

} // namespace

void FieldCannon::awake() { SceneHazards::ensure(); }

void FieldCannon::onTriggerEnter(wd::Collider& other) { dollInBarrel(other); }
// Staying counts as well as entering: it keeps the last doll step current while a doll lies
// inside, and it loads a doll that was still posed when it entered and is released there.
void FieldCannon::onTriggerStay(wd::Collider& other) { dollInBarrel(other); }

void FieldCannon::dollInBarrel(wd::Collider& other) {
    DollPart* part = projectile::dollPartOf(other);
    wd::Rigidbody* body = other.attachedRigidbody();
    // A doll still posed before the launch is not loaded.
    if (!part || !part->doll || !body || body->isKinematic()) return;
    // Asked before the step below is recorded. The other way round, this very contact would count
    // as a doll that never left, and no shot after the first could fire.
    const bool ready = loaded();
    lastDollStep_ = wd::Time::fixedStepCount();
    dollSeen_ = true;
    // Several parts may touch the trigger in one step; after the first has fired, loaded() refuses
    // the rest, even with a cool-down of 0, because the doll was seen in this same step.
    if (ready) fire(*part->doll, body->position());
}

bool FieldCannon::loaded() const {
    if (shots_ == 0) return true;
    if (wd::Time::fixedTime() - firedAt_ < coolDown) return false;
    // A doll that never left the barrel since the last shot does not fire it again.
    return !dollSeen_ || lastDollStep_ + 1 < wd::Time::fixedStepCount();
}

void FieldCannon::fire(Doll& doll, const wd::Vec3& entry) {
    ++shots_;
    firedAt_ = wd::Time::fixedTime();
    // The component sits on the barrel object, so its right direction already includes the
    // elevation.
    const wd::Vec3 along = transform().right();
    // The doll flies as one, straight along the barrel; parts torn off elsewhere stay where they are.
    for (auto& [name, part] : doll.parts) {
        wd::Rigidbody* body = part->rigidbody;
        if (!body || body->isKinematic()) continue;
        wd::Vec3 offset = body->position() - entry;
        // Distance from the part that set off the shot is measured in the plane of play, so depth
        // does not put a part out of reach.
        offset.z = 0;
        if (glm::length(offset) > reach) continue;
        // Velocity is replaced, not added to, so the speed with which the doll fell in has no
        // effect. Giving the parts the same velocity and no spin keeps the joints between them
        // from being pulled apart by the shot.
        body->setVelocity(along * shotSpeed);
        body->setAngularVelocity({0, 0, 0});
    }
    // Zero starts the recoil animation; a negative value means the tube is at rest.
    recoil_ = 0;
    const wd::Vec3 mouth = muzzle ? muzzle->transform().position() : transform().position();
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound("cannon", mouth);
    if (auto* particles = Hook<IGameParticles>::get()) {
        particles->showParticle("explosion_small", mouth, 1);
        particles->showParticle("smoke", mouth, 2);
    }
    if (auto* camera = Hook<IIngameCamera>::get()) camera->Punch();
}

void FieldCannon::update() {
    wd::GameObject* drawn = tube.get();
    if (recoil_ < 0 || !drawn) return;
    recoil_ += wd::Time::deltaTime();
    // Back hard with the shot, then rolled slowly forward again.
    const float kick = recoil_ < kKickTime ? recoil_ / kKickTime : std::max(0.0f, 1 - (recoil_ - kKickTime) / kReturnTime);
    // Only the drawn tube slides; the trigger and the muzzle point hang on the barrel and stay in
    // place.
    drawn->transform().setLocalPosition({-kKickBack * kick, 0, 0});
    if (recoil_ >= kKickTime + kReturnTime) recoil_ = -1;
}

// With the count at 0, loaded() says yes without looking at the cool-down, so the time of the last
// shot needs no reset. Clearing the recoil and the tube's offset ends an animation cut short by
// the reset.
void FieldCannon::Reload() {
    shots_ = 0;
    dollSeen_ = false;
    recoil_ = -1;
    if (wd::GameObject* drawn = tube.get()) drawn->transform().setLocalPosition({0, 0, 0});
}

PropTypeInfo fieldCannonType() {
    PropTypeInfo type;
    type.name = "FieldCannon";
    type.settings = {
        PropSetting::number("elevation", 30, 0, 90, false, "degrees the barrel rises above the ground, towards the right"),
        PropSetting::number("shotSpeed", 60, 0, 500, false, "units per second the doll leaves the barrel with"),
        PropSetting::number("coolDown", 1.5, 0, 60, false, "seconds after a shot before it fires again"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        root.setLayer(GameLayers::Prop);
        drawCarriage(root);
        wd::GameObject* barrel = wd::GameObject::create("Barrel", &root.transform());
        barrel->setLayer(GameLayers::Prop);
        barrel->transform().setLocalPosition({0, kTrunnionHeight, 0});
        barrel->transform().setLocalAngleZ(float(s.number("elevation")));
        // The mouth that takes the doll: the whole barrel and a little above it, where a doll drops in.
        barrel
            ->addComponent<wd::BoxCollider>(wd::Vec3(kMuzzle - kBreech + 0.6f, 3.2f, 1),
                                            wd::Vec3((kMuzzle + kBreech) * 0.5f, 0.5f, 0))
            ->setTrigger(true);
        // Placed on the barrel beside the trigger, so that it receives the trigger's events and
        // shares the barrel's tilt.
        auto* cannon = barrel->addComponent<FieldCannon>();
        cannon->shotSpeed = float(s.number("shotSpeed"));
        cannon->coolDown = float(s.number("coolDown"));
        // As a child of the barrel, the tube can recoil along its local x whatever the elevation.
        wd::GameObject* tube = wd::GameObject::create("Tube", &barrel->transform());
        tube->setLayer(GameLayers::Prop);
        drawBarrel(*tube);
        cannon->tube.reset(tube);
        wd::GameObject* muzzle = wd::GameObject::create("Muzzle", &barrel->transform());
        // The effects start 0.4 units beyond the barrel's end, at 5.3 from the trunnions.
        muzzle->transform().setLocalPosition({kMuzzle + 0.4f, 0, 0});
        cannon->muzzle.reset(muzzle);
        // Raising the wheel's centre by its own radius makes it touch the ground at the origin.
        drawWheel(root, {0, kWheelRadius});
    };
    return type;
}
