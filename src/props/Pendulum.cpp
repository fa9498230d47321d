/*
 * Swings a kinematic arm along a sine curve and damages the doll parts its blade strikes.
 * fixedUpdate advances a clock of its own and turns the arm to the angle that angleAt gives for
 * it, so the pose depends on that clock alone and not on forces or earlier poses. The build
 * function uses the same angleAt to stand the arm at its starting phase. Collisions work
 * separately from the swing and share only the object with it.
 */
#include "props/Pendulum.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/DollPart.h"
#include "core/GameLayers.h"
#include "core/IGameSounds.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"

#include <cmath>

void Pendulum::awake() { arm = getComponent<wd::Rigidbody>(); }

// With an amplitude of 60, a period of 2.4 and phase 0, the angle is 0 at the start, 60 at 0.6 s,
// 0 at 1.2 s and -60 at 1.8 s. A phase of 0.25 starts it at 60.
float Pendulum::angleAt(float seconds) const { return amplitude * std::sin(2 * wd::kPi * (seconds / period + phase)); }

void Pendulum::fixedUpdate() {
    // A period of zero would divide by zero in angleAt. A pause leaves the clock alone, so the
    // swing goes on from the same angle.
    if (isPause || !arm || period <= 0) return;
    // The speed scales the clock's advance rather than the period, so changing it in mid-swing
    // alters the pace without making the arm jump.
    elapsed_ += wd::Time::fixedDeltaTime() * speedMultipli;
    // moveRotation is given the parent's angle plus the swing, so a pendulum whose root is tilted
    // swings about that tilted direction.
    const float parentAngle = transform().parent() ? transform().parent()->angleZ() : 0;
    arm->moveRotation(wd::rotationZ(parentAngle + angleAt(elapsed_)));
}

void Pendulum::onCollisionEnter(const wd::Collision& collision) {
    if (!collision.collider) return;
    DollPart* part = projectile::dollPartOf(*collision.collider);
    if (!part || !part->doll) return;
    // The harder the strike, the deeper the cut: a minimum of 5, a relative speed of 10 and a
    // multiplier of 1.5 give 20. Halves round to the even number, so 22.5 becomes 22.
    const double cut = double(part->doll->minDamage) + glm::length(collision.relativeVelocity) * part->partDamageMulti;
    // Without a contact point the hit is placed at the hinge, where the arm has its origin.
    const wd::Vec3 at = collision.contactCount > 0 ? collision.getContact(0).point : transform().position();
    part->Damage(int(wd::roundHalfEven(cut)), at);
    const double now = wd::Time::time();
    // Only the sound is held back to one per half second; the damage above is dealt for every
    // strike. The time is shared by all the parts the blade hits.
    if (now - lastSound_ < 0.5) return;
    lastSound_ = now;
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound("saw", at, 0.2f);
}

PropTypeInfo pendulumType() {
    PropTypeInfo type;
    type.name = "Pendulum";
    type.editorName = "PEDULUM";
    type.speedSetting = "speed";
    type.settings = {
        PropSetting::number("length", 6, 0.5, 60, false, "units from the hinge to the blade's centre"),
        PropSetting::number("amplitude", 60, 0, 170, true, "degrees it swings either side of hanging straight down"),
        PropSetting::number("period", 2.4, 0.2, 60, false, "seconds for a swing there and back at speed 1"),
        PropSetting::number("phase", 0, 0, 1, false, "where in its swing it starts, as a fraction of a period"),
        PropSetting::number("bladeSize", 2.4, 0.2, 20, false, "units across the blade"),
        PropSetting::number("speed", 1, 0.1, 10, true, "the editor's speed: swings per period"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float length = s.number("length"), blade = s.number("bladeSize");
        root.setLayer(GameLayers::Prop);
        const wd::Color metal = wd::Color::bytes(84, 90, 104);
        look::shapeOn(root, look::outlined(wd::ShapeStyle::roundedRect(0.1f)), {1.4f, 0.5f}, metal, look::kBody + 2);
        wd::GameObject* arm = wd::GameObject::create("Arm", &root.transform());
        arm->setLayer(GameLayers::Prop);
        auto* body = arm->addComponent<wd::Rigidbody>();
        // Kinematic, so strikes and gravity do not push the arm off its path.
        body->setKinematic(true);
        body->setMass(30);
        look::shape(*arm, "Rod", look::outlined(wd::ShapeStyle::rect(), 0.04f), {0.22f, length}, wd::Color::bytes(150, 150, 160),
                    {0, -length * 0.5f}, look::kBody);
        wd::GameObject* head = wd::GameObject::create("Blade", &arm->transform());
        head->setLayer(GameLayers::Prop);
        // The arm's origin is the hinge, so hanging the blade `length` below it makes it sweep an
        // arc of that radius.
        head->transform().setLocalPosition({0, -length, 0});
        head->addComponent<wd::CircleCollider>(blade * 0.5f);
        // A half-moon axe head: a crescent facing both ways of the swing.
        look::shapeOn(*head,
                      look::outlined(wd::ShapeStyle::polygon({{-0.5f, 0.2f},
                                                              {-0.4f, -0.25f},
                                                              {0, -0.5f},
                                                              {0.4f, -0.25f},
                                                              {0.5f, 0.2f},
                                                              {0.15f, 0.1f},
                                                              {0, 0.3f},
                                                              {-0.15f, 0.1f}})),
                      {blade, blade}, wd::Color::bytes(200, 206, 214), look::kBody + 1);
        look::shape(root, "Pin", look::outlined(wd::ShapeStyle::ellipse(), 0.04f), {0.4f, 0.4f}, wd::Color::bytes(220, 60, 40),
                    {0, 0}, look::kBody + 3);
        auto* pendulum = arm->addComponent<Pendulum>();
        pendulum->amplitude = s.number("amplitude");
        pendulum->period = s.number("period");
        pendulum->phase = s.number("phase");
        pendulum->speedMultipli = s.number("speed");
        // Must follow the settings above, which angleAt reads. It shows the starting pose before
        // the first physics step.
        arm->transform().setLocalAngleZ(pendulum->angleAt(0));
    };
    return type;
}
