/*
 * Flies an arrow and decides what its hit does. shoot fixes the direction and sets it flying; from
 * then on update moves it and looks for a wall ahead, while onTriggerEnter reports overlaps. Both
 * lead into attach, which sets off an explosive, ignores a zone or sticks, and then clears
 * canAttach and flying so that later contacts do nothing. arrowType lists the settings and builds
 * the body, trigger box and picture this relies on.
 */
#include "props/Arrow.h"

#include "common/Hook.h"
#include "core/Bomb.h"
#include "core/DollPart.h"
#include "core/Explosive.h"
#include "core/GameLayers.h"
#include "core/IGameSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"
#include "props/SceneHazards.h"

namespace {

void play(const std::string& clip, const wd::Vec3& at, float volume) {
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound(clip, at, volume);
}

// Looks on the collider's own object first, then on the body it belongs to, so that hitting a
// child shape still finds the component on its parent body.
Explosive* explosiveOf(const wd::Collider& c) {
    if (auto* e = c.gameObject().getComponent<Explosive>()) return e;
    if (wd::Rigidbody* body = c.attachedRigidbody()) return body->getComponent<Explosive>();
    return nullptr;
}

Bomb* bombOf(const wd::Collider& c) {
    if (auto* bomb = c.gameObject().getComponent<Bomb>()) return bomb;
    if (wd::Rigidbody* body = c.attachedRigidbody()) return body->getComponent<Bomb>();
    return nullptr;
}

} // namespace

void Arrow::awake() {
    rigidbody = getComponent<wd::Rigidbody>();
    collider = getComponent<wd::Collider>();
    SceneHazards::ensure();
}

void Arrow::shoot() {
    // Read once: turning the arrow later does not bend its path. The rotation must therefore be
    // set before shoot is called.
    shootVector = transform().right();
    flying = true;
    // Off its parent, the arrow no longer follows whatever launched it.
    gameObject().setParent(nullptr, true);
    play(shootClip, transform().position(), 0.1f);
}

void Arrow::update() {
    if (!flying) return;
    const float distance = speed * wd::Time::deltaTime();
    // At 40 units per second a frame of 0.02 s covers 0.8 units, enough to step over a thin wall,
    // so the path is checked as well as the overlaps.
    if (wd::Collider* wall = projectile::fly(transform(), shootVector, distance)) attach(*wall);
    // A miss flies out of the level: it would be moved and looked ahead for the rest of the run.
    travelled_ += distance;
    // flying is tested again because attach may have ended the flight in this very frame. At the
    // default speed 200 units take 5 s.
    if (flying && travelled_ > maxRange) gameObject().destroy();
}

void Arrow::onTriggerEnter(wd::Collider& other) {
    if (flying) attach(other);
}

void Arrow::attach(wd::Collider& c) {
    // Sticking needs both components, so an arrow lacking either one hits nothing at all.
    if (!canAttach || !rigidbody || !collider) return;
    Explosive* explosive = explosiveOf(c);
    Bomb* bomb = explosive ? nullptr : bombOf(c);
    if (explosive || bomb) {
        // It sets off what it meets and is spent.
        if (explosive) explosive->BlowUp();
        else bomb->blow();
        // Both flags drop before the destroy, so a contact reported while the object is going away
        // is ignored.
        canAttach = false;
        flying = false;
        gameObject().destroy();
        return;
    }
    // Comes after the explosive test on purpose: an explosive or bomb whose collider is a trigger
    // still goes off.
    if (c.isTrigger()) return; // zones are flown through
    attachedName = c.gameObject().name();
    canAttach = false;
    flying = false;
    projectile::stick(gameObject(), *rigidbody, *collider, c);
    if (DollPart* part = projectile::dollPartOf(c)) projectile::pin(*part, *collider, speed);
    play(hitClip, transform().position(), 0.1f);
    // The push follows the flight direction, and an impulse of 300 adds 3 units per second to a
    // free body of 100 kg. Level geometry without a body gets none.
    if (wd::Rigidbody* body = c.attachedRigidbody()) body->addForce(shootVector * 300.0f, wd::ForceMode::Impulse);
}

PropTypeInfo arrowType() {
    PropTypeInfo type;
    type.name = "Arrow";
    type.settings = {
        PropSetting::number("speed", 40, 1, 500, false,
                            "flight speed in units / s; a doll part it sticks in takes as much damage"),
        PropSetting::number("length", 1.4, 0.2, 10, false, "units from tail to tip"),
        PropSetting::number("mass", 1, 0.01, 100, false, "kilograms once it sticks"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float length = s.number("length");
        root.setLayer(GameLayers::Prop);
        auto* body = root.addComponent<wd::Rigidbody>();
        body->setMass(s.number("mass"));
        // Kinematic, because update moves the arrow itself; forces and gravity would pull it off
        // its straight line.
        body->setKinematic(true);
        body->setUseGravity(false);
        // The box is long on x, the axis shoot takes as its direction. As a trigger it reports
        // overlaps without pushing what it meets.
        root.addComponent<wd::BoxCollider>(wd::Vec3(length, 0.16f, 1))->setTrigger(true);
        root.addComponent<Arrow>()->speed = s.number("speed");
        // Shaft, steel head and red fletching, pointing right (the way it flies).
        look::shape(root, "Shaft", wd::ShapeStyle::rect(), {length * 0.85f, 0.07f}, wd::Color::bytes(150, 104, 60),
                    {-length * 0.05f, 0}, look::kFront);
        // Centred at 0.4 of the length and 0.2 wide, the head ends at 0.5, level with the end of
        // the box: 0.7 units out for a length of 1.4.
        look::shape(root, "Head",
                    look::outlined(wd::ShapeStyle::polygon({{0.5f, 0}, {-0.5f, 0.5f}, {-0.3f, 0}, {-0.5f, -0.5f}}), 0.02f),
                    {length * 0.2f, 0.26f}, wd::Color::bytes(190, 196, 204), {length * 0.4f, 0}, look::kFront + 1);
        look::shape(root, "Fletching",
                    wd::ShapeStyle::polygon({{0.5f, 0}, {0.1f, 0.5f}, {-0.5f, 0.5f}, {-0.2f, 0}, {-0.5f, -0.5f}, {0.1f, -0.5f}}),
                    {length * 0.25f, 0.3f}, wd::Color::bytes(210, 50, 50), {-length * 0.38f, 0}, look::kFront + 1);
    };
    return type;
}
