/*
 * Turns a blade and simulates its grip on whatever touches it. The circle collider sits on the
 * root and doesn't rotate; only the child blade turns, in update(), so slice() has to supply the
 * drag as a force and a torque. Both take their direction from rotateSide and their strength from
 * speedMultipli, which keeps the look and the push in agreement. Collision enter and stay both
 * lead to slice(), which also damages doll parts, while enter alone plays the sound.
 */
#include "props/Saw.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/DollPart.h"
#include "core/GameLayers.h"
#include "core/IGameSounds.h"
#include "platform/base/NumberExtension.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "props/Arrow.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"

#include <cmath>

void Saw::awake() {
    // Zero has to be replaced before the blade runs: update() multiplies by rotateSide and would
    // stand still, while slice() would take zero for -1.
    if (rotateSide == 0) rotateSide = wd::Random::range(0, 2) == 0 ? -1 : 1;
}

void Saw::update() {
    // Speed 3 is the neutral factor: at 360 degrees per second a frame of 0.02 s turns the blade
    // by 7.2 degrees, and speed 6 doubles that.
    if (wd::GameObject* blade = rotator.get())
        blade->transform().setLocalAngleZ(blade->transform().localAngleZ() +
                                          wd::Time::deltaTime() * rotateSpeed * float(rotateSide) * (speedMultipli / 3));
}

void Saw::onCollisionEnter(const wd::Collision& collision) {
    // slice() uses the rigidbody without testing it, so both callers must filter out contacts that
    // have none.
    if (!collision.rigidbody) return;
    // Comes before the sound's time gate, so a touch within half a second of the last buzz still
    // drags and cuts.
    slice(collision);
    // One buzz per touch; a buzz still sounding is not started again.
    const double now = wd::Time::time();
    if (now - lastSound_ < 0.5) return;
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) {
        sounds->PlaySound(sawHitClip, transform().position(), 0.1f);
        // Set only when a buzz was really played; touches made while sound is off don't hold back
        // the next one.
        lastSound_ = now;
    }
}

void Saw::onCollisionStay(const wd::Collision& collision) {
    if (collision.rigidbody) slice(collision);
}

void Saw::slice(const wd::Collision& collision) {
    sliceThisFrame = true;
    wd::Rigidbody* other = collision.rigidbody;
    const wd::Vec3 n = collision.contactCount > 0 ? collision.getContact(0).normal : wd::Vec3(0, 1, 0);
    // The contact normal turned a quarter clockwise gives the direction along the edge: (0, 1)
    // becomes (1, 0).
    wd::Vec3 tangent(n.y, -n.x, 0);
    const float length = glm::length(tangent);
    // A normal pointing straight along z leaves no tangent in the plane; skipping the division
    // then avoids dividing by zero.
    if (length > 1e-6f) tangent /= length;
    const float k = float(rotateSide > 0 ? 1 : -1) * torqueHit * (speedMultipli / 3);
    wd::Vec3 push = tangent * k;
    // Arrows get a fifth of the push but the full spin, since k itself stays unchanged.
    if (collision.gameObject && collision.gameObject->getComponent<Arrow>()) push *= 0.2f;
    const float dt = wd::Time::deltaTime();
    // With a step of 0.02 s the factor 50 * dt is 1, so the default torqueHit of 40 at speed 3
    // gives a force of 40.
    other->addForce(push * 50.0f * dt);
    other->addTorque({0, 0, k});
    if (DollPart* part = projectile::dollPartOf(*collision.collider); part && part->doll) {
        // With minDamage 5, a relative speed of 4 and a multiplier of 1.6 the cut is 5 + 6.4 =
        // 11.4, dealt as 11.
        const double cut = double(part->doll->minDamage) + glm::length(collision.relativeVelocity) * part->partDamageMulti;
        const wd::Vec3 at = collision.contactCount > 0 ? collision.getContact(0).point : transform().position();
        part->Damage(int(wd::roundHalfEven(cut)), at);
    }
}

PropTypeInfo sawType() {
    PropTypeInfo type;
    type.name = "Saw";
    type.editorName = "SAW";
    // Must match the name of one of the settings below.
    type.speedSetting = "speed";
    type.settings = {
        PropSetting::number("diameter", 3, 0.2, 40, false, "units across the blade"),
        PropSetting::integer("rotateSide", 0, -1, 1, false, "+1 counter-clockwise, -1 clockwise, 0 picked at random"),
        PropSetting::number("rotateSpeed", 360, 0, 5000, false, "degrees per second at speed 3"),
        PropSetting::number("torqueHit", 40, 0, 10000, false, "drag along the edge and spin given to what it touches"),
        PropSetting::number("speed", 3, -10, 10, true, "the editor's speed: 3 is normal, negative turns it the other way"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float d = s.number("diameter");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::CircleCollider>(d * 0.5f);
        auto* saw = root.addComponent<Saw>();
        saw->rotateSide = int32_t(s.integer("rotateSide"));
        saw->rotateSpeed = s.number("rotateSpeed");
        saw->torqueHit = s.number("torqueHit");
        saw->speedMultipli = s.number("speed");
        // Hangs from the blade's centre down to 0.9 of the diameter: at diameter 3 it spans y from
        // 0 to -2.7.
        look::shape(root, "Mount", look::outlined(wd::ShapeStyle::roundedRect(0.1f)), {d * 0.18f, d * 0.9f},
                    wd::Color::bytes(70, 74, 84), {0, -d * 0.45f}, look::kBack);
        wd::GameObject* blade = wd::GameObject::create("Blade", &root.transform());
        blade->setLayer(GameLayers::Prop);
        look::shapeOn(*blade, look::outlined(wd::ShapeStyle::polygon(look::gear(14, 0.7f)), 0.04f), {d, d},
                      wd::Color::bytes(196, 202, 210), look::kBody);
        look::shape(*blade, "Ring", wd::ShapeStyle::ellipse().withOutline(0.05f, wd::Color::bytes(140, 146, 156)),
                    {d * 0.56f, d * 0.56f}, wd::Color::bytes(176, 182, 192), {0, 0}, look::kBody + 1);
        // 2.094 radians is a third of a turn, which spaces the three holes evenly around the hub.
        for (int i = 0; i < 3; ++i)
            look::shape(*blade, "Hole", wd::ShapeStyle::ellipse(), {d * 0.1f, d * 0.1f}, wd::Color::bytes(90, 94, 104),
                        {d * 0.2f * std::cos(float(i) * 2.094f), d * 0.2f * std::sin(float(i) * 2.094f)}, look::kBody + 2);
        look::shape(*blade, "Hub", look::outlined(wd::ShapeStyle::ellipse(), 0.03f), {d * 0.16f, d * 0.16f},
                    wd::Color::bytes(220, 60, 40), {0, 0}, look::kBody + 3);
        saw->rotator.reset(blade);
    };
    return type;
}
