/*
 * Punches the first doll part that touches the glove and plays the glove's stroke.
 * onCollisionEnter() disarms the glove, starts the timer `animation_` and launches punch(), which
 * delivers the impulse a moment later. The stroke is separate from the blow: update() turns the
 * timer into an extension, and place() moves the glove and stretches the coil to fit.
 * ResetBoxing() ends both and arms the glove again.
 */
#include "props/Boxing.h"

#include "common/Hook.h"
#include "core/GameLayers.h"
#include "core/IGameSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"
#include "props/SceneHazards.h"

#include <cmath>

void Boxing::awake() {
    // The glove's built position is the zero of its stroke. place() adds to it afresh each time,
    // so no error builds up.
    rest_ = transform().localPosition();
    SceneHazards::ensure();
}

void Boxing::onCollisionEnter(const wd::Collision& collision) {
    if (!canActive || !collision.collider) return;
    DollPart* part = projectile::dollPartOf(*collision.collider);
    if (!part || !collision.rigidbody) return;
    // Cleared only once a doll part with a body is found; a touch by anything else leaves the
    // glove armed.
    canActive = false;
    savedRB = collision.rigidbody;
    animation_ = 0;
    // Held through a Ref because the body may be destroyed before the delayed blow; punch() checks
    // it after its wait.
    startRoutine(punch(wd::Ref<wd::Rigidbody>(collision.rigidbody)));
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound("punch", transform().position());
}

wd::Routine Boxing::punch(wd::Ref<wd::Rigidbody> target) {
    co_await wd::seconds(0.01);
    if (wd::Rigidbody* body = target.get()) {
        // Measured after the wait, from where the two are by then. If they coincide, the push goes
        // along the glove's right.
        wd::Vec3 away = body->position() - transform().position();
        away.z = 0;
        const float length = glm::length(away);
        body->addForce((length > 1e-6f ? away / length : transform().right()) * punchForce, wd::ForceMode::Impulse);
    }
}

void Boxing::update() {
    if (animation_ < 0) return;
    animation_ += wd::Time::deltaTime();
    // With a punch time of 0.35 s the glove is fully out at 0.105 s. At t = 0.65 it is halfway
    // back: 1 - 0.35 / 0.7 = 0.5.
    const float t = std::min(1.0f, animation_ / punchTime);
    // Out fast in the first third, back slowly on the spring.
    const float extension = t < 0.3f ? t / 0.3f : 1 - (t - 0.3f) / 0.7f;
    place(extension);
    // At t = 1 the extension is 0, so the glove has just been put back at rest before the timer is
    // switched off.
    if (t >= 1) animation_ = -1;
}

void Boxing::place(float extension) {
    // The glove moves along the housing's right direction (its parent's x axis).
    const wd::Vec3 at = rest_ + wd::Vec3(reach * extension, 0, 0);
    transform().setLocalPosition(at);
    if (wd::GameObject* coil = spring.get()) {
        // The coil spans from the housing to the glove's cuff.
        const float end = at.x - gloveRadius;
        // At glove size 1.2 the coil runs from -1.15 to -0.6 at rest, a length of 0.55, and to 1.0
        // at full reach, a length of 2.15. The minimum keeps its scale from reaching zero or
        // turning negative.
        const float length = std::max(0.1f, end - coilStart);
        coil->transform().setLocalScale({length, 1, 1});
        coil->transform().setLocalPosition({coilStart + length * 0.5f, at.y, 0});
    }
}

void Boxing::ResetBoxing() {
    // Stopped first, so a blow still waiting in punch() can't strike after the reset.
    stopAllRoutines();
    animation_ = -1;
    place(0);
    canActive = true;
    savedRB = nullptr;
}

PropTypeInfo boxingType() {
    PropTypeInfo type;
    type.name = "Boxing";
    type.editorName = "BOXING";
    type.settings = {
        PropSetting::number("punchForce", 250, 0, 100000, true, "impulse of the punch on the part it hits"),
        PropSetting::number("reach", 1.6, 0, 20, false, "units the glove shoots out along its right direction"),
        PropSetting::number("gloveSize", 1.2, 0.2, 10, false, "units across the glove"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        root.setLayer(GameLayers::Prop);
        const float size = s.number("gloveSize");
        // The housing on the left, the coil, then the glove that does the punching.
        look::shape(root, "Housing", look::outlined(wd::ShapeStyle::roundedRect(0.1f)), {0.7f, size * 1.2f},
                    wd::Color::bytes(80, 86, 98), {-0.9f - size * 0.5f, 0}, look::kBody);
        wd::GameObject* coil = wd::GameObject::create("Spring", &root.transform());
        coil->setLayer(GameLayers::Prop);
        look::shapeOn(*coil, wd::ShapeStyle::polygon(look::zigzag(5, 0.06f)), {1, size * 0.5f}, wd::Color::bytes(200, 200, 210),
                      look::kBody - 1);
        wd::GameObject* glove = wd::GameObject::create("Glove", &root.transform());
        glove->setLayer(GameLayers::Prop);
        auto* body = glove->addComponent<wd::Rigidbody>();
        // place() moves the glove by its transform, so the collisions must not push it about.
        body->setKinematic(true);
        glove->addComponent<wd::CircleCollider>(size * 0.5f);
        auto* boxing = glove->addComponent<Boxing>();
        boxing->punchForce = s.number("punchForce");
        boxing->reach = s.number("reach");
        boxing->spring.reset(coil);
        boxing->gloveRadius = size * 0.5f;
        // This is the housing's right edge: its centre at -0.9 - size / 2 plus half its width of
        // 0.7 / 2. Move the housing and this must follow.
        boxing->coilStart = -0.55f - size * 0.5f;
        const wd::Color red = wd::Color::bytes(214, 38, 38);
        look::shapeOn(*glove, look::outlined(wd::ShapeStyle::ellipse()), {size, size * 0.9f}, red, look::kBody + 2);
        look::shape(*glove, "Thumb", look::outlined(wd::ShapeStyle::ellipse(), 0.04f), {size * 0.45f, size * 0.35f},
                    look::darker(red, 0.1f), {-size * 0.05f, size * 0.38f}, look::kBody + 3, 20);
        look::shape(*glove, "Cuff", look::outlined(wd::ShapeStyle::roundedRect(0.05f), 0.04f), {size * 0.3f, size * 0.7f},
                    wd::Color::white(), {-size * 0.5f, 0}, look::kBody + 1);
        // The same length and place that place(0) works out, so the coil doesn't jump on the first
        // stroke.
        coil->transform().setLocalScale({0.55f, 1, 1});
        coil->transform().setLocalPosition({-0.55f - size * 0.5f + 0.275f, 0, 0});
    };
    return type;
}
