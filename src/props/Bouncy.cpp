/*
 * Makes a ball spring off the ground with a fixed impulse. awake() fetches the ball's body, and
 * onCollisionEnter() replaces its velocity on each new contact with an object that carries Ground;
 * other contacts are left to the physics.
 */
#include "props/Bouncy.h"

#include "core/GameLayers.h"
#include "core/Ground.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"

void Bouncy::awake() { rigidbody = getComponent<wd::Rigidbody>(); }

void Bouncy::onCollisionEnter(const wd::Collision& collision) {
    // Ground is looked for on the struck object itself, not on its parents.
    if (!rigidbody || !collision.gameObject || !collision.gameObject->getComponent<Ground>()) return;
    const wd::Vec3 at = collision.contactCount > 0 ? collision.getContact(0).point : collision.transform->position();
    wd::Vec3 away = rigidbody->position() - at;
    away.z = 0;
    const float length = glm::length(away);
    // The old velocity is cleared first, so the impulse alone sets the new speed: a force of 40 on
    // a mass of 2 gives 20 units / s after a short drop or a long one.
    rigidbody->setVelocity({0, 0, 0});
    // Pushes from the contact towards the ball's centre, so a slope throws it sideways; if the two
    // coincide it goes straight up.
    rigidbody->addForce((length > 1e-6f ? away / length : wd::Vec3(0, 1, 0)) * force, wd::ForceMode::Impulse);
}

PropTypeInfo bouncyType() {
    PropTypeInfo type;
    type.name = "Bouncy";
    type.settings = {
        PropSetting::number("force", 40, 0, 100000, false, "impulse it springs off the ground with"),
        PropSetting::number("diameter", 1.6, 0.1, 20, false, "units across"),
        PropSetting::number("mass", 2, 0.01, 1000, false, "kilograms of the ball"),
        PropSetting::color("color", "3C9BE0", "the ball's colour"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float d = s.number("diameter");
        root.setLayer(GameLayers::Prop);
        root.addComponent<wd::Rigidbody>()->setMass(s.number("mass"));
        root.addComponent<wd::CircleCollider>(d * 0.5f);
        root.addComponent<Bouncy>()->force = s.number("force");
        const wd::Color color = s.color("color");
        look::shapeOn(root, look::outlined(wd::ShapeStyle::ellipse()), {d, d}, color);
        look::shape(root, "Stripe", wd::ShapeStyle::rect(), {d * 0.96f, d * 0.2f}, wd::Color::white(), {0, 0}, look::kBody + 1);
        look::shape(root, "Shine", wd::ShapeStyle::ellipse(), {d * 0.25f, d * 0.18f}, wd::Color(1, 1, 1, 0.7f),
                    {-d * 0.2f, d * 0.22f}, look::kBody + 2, 30);
    };
    return type;
}
