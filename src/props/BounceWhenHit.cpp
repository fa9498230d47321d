/*
 * Throws a doll part back when it hits the bumper and makes the bumper's face give. A collision
 * applies the impulse and sets squash_ to 1; update then drains it and scales the child named
 * "Face" to match. The box collider sits on the root, so squashing the face leaves the solid shape
 * as it was.
 */
#include "props/BounceWhenHit.h"

#include "common/Hook.h"
#include "core/GameLayers.h"
#include "core/IGameSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"
#include "props/Projectile.h"

void BounceWhenHit::onCollisionEnter(const wd::Collision& collision) {
    // Both pointers are used below, and things other than doll parts get no throw.
    if (!collision.collider || !collision.rigidbody || !projectile::dollPartOf(*collision.collider)) return;
    const wd::Vec3 at = collision.contactCount > 0 ? collision.getContact(0).point : transform().position();
    // The throw runs from the contact towards the body's position, not along the surface normal,
    // so an off-centre hit also goes sideways. Dropping z keeps it in the plane of play.
    wd::Vec3 away = collision.rigidbody->position() - at;
    away.z = 0;
    const float length = glm::length(away);
    // Contact and body position may coincide, and dividing by a length near zero would give a
    // useless direction; the bumper's own up is used then. A force of 120 adds 12 units per second
    // to a body of 10 kg.
    collision.rigidbody->addForce((length > 1e-6f ? away / length : transform().up()) * force, wd::ForceMode::Impulse);
    squash_ = 1;
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound(bounceClip, at);
}

void BounceWhenHit::update() {
    if (squash_ <= 0) return;
    // Drains in 0.2 s. At 1 the face is 1.12 wide and 0.75 high, at 0.5 it is 1.06 and 0.875, and
    // the clamp to 0 makes the last step restore exactly 1.
    squash_ = std::max(0.0f, squash_ - wd::Time::deltaTime() * 5);
    // The face of the bumper gives and wobbles back.
    if (wd::GameObject* face = gameObject().findChild("Face"))
        face->transform().setLocalScale({1 + 0.12f * squash_, 1 - 0.25f * squash_, 1});
}

PropTypeInfo bounceWhenHitType() {
    PropTypeInfo type;
    type.name = "BounceWhenHit";
    type.editorName = "BOUNCE";
    type.settings = {
        PropSetting::number("force", 120, 0, 100000, true, "impulse that throws a doll part back off it"),
        PropSetting::vector2("size", 3, 0.8, "width and height in units"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const wd::Vec2 size = s.vector2("size");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
        root.addComponent<BounceWhenHit>()->force = s.number("force");
        look::shapeOn(root, look::outlined(wd::ShapeStyle::roundedRect(0.1f)), {size.x, size.y * 0.45f},
                      wd::Color::bytes(70, 74, 84));
        wd::Color rubber = wd::Color::bytes(240, 120, 30);
        // update finds the face by this name, so the two must change together.
        wd::GameObject* face = wd::GameObject::create("Face", &root.transform());
        face->setLayer(GameLayers::Prop);
        face->transform().setLocalPosition({0, size.y * 0.1f, 0});
        look::shapeOn(*face, look::outlined(wd::ShapeStyle::capsule()), {size.x, size.y * 0.8f}, rubber, look::kBody + 1);
        // Three dots at -0.28, 0 and 0.28 of the width, or 0.84 units either side for a width of
        // 3. As children of the face they squash with it.
        for (int i = -1; i <= 1; ++i)
            look::shape(*face, "Stripe", wd::ShapeStyle::ellipse(), {size.y * 0.35f, size.y * 0.35f},
                        wd::Color::bytes(255, 220, 60), {float(i) * size.x * 0.28f, 0}, look::kBody + 2);
    };
    return type;
}
