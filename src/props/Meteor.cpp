/*
 * Makes the first collision of a falling rock set off the explosion it inherits from Explosive,
 * and describes the prop for the registry. The build function sets up a body that already moves
 * downward, a round collider and the drawing, so a meteor needs no push after it is made.
 */
#include "props/Meteor.h"

#include "common/Hook.h"
#include "core/GameLayers.h"
#include "core/IGameParticles.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/ExplosiveSettings.h"
#include "props/HazardLook.h"

void Meteor::onCollisionEnter(const wd::Collision&) {
    // One fall can touch several colliders; once the blast has begun, further contacts must not
    // show the particles or call BlowUp again.
    if (blasting()) return;
    if (auto* particles = Hook<IGameParticles>::get()) particles->showParticle("meteor", transform().position(), 1);
    BlowUp();
}

// Hundreds fall in a run: a spent meteor is destroyed, not kept deactivated.
void Meteor::vanish() { gameObject().destroy(); }

PropTypeInfo meteorType() {
    PropTypeInfo type;
    type.name = "Meteor";
    type.settings = explosiveSettings({0, 250, 5, 0.3});
    type.settings.push_back(PropSetting::number("diameter", 1.4, 0.1, 20, false, "units across"));
    type.settings.push_back(PropSetting::number("mass", 4, 0.01, 1000, false, "kilograms of the body"));
    type.settings.push_back(PropSetting::number("fallSpeed", 12, 0, 500, false, "downward speed it starts with (units / s)"));
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float d = s.number("diameter");
        root.setLayer(GameLayers::Prop);
        auto* body = root.addComponent<wd::Rigidbody>();
        body->setMass(s.number("mass"));
        // The setting is a positive speed, so it is negated to point down.
        body->setVelocity({0, -s.number("fallSpeed"), 0});
        // The collider takes a radius: a diameter of 1.4 gives 0.7.
        root.addComponent<wd::CircleCollider>(d * 0.5f);
        configureExplosive(*root.addComponent<Meteor>(), s);
        // A glowing tail above a rock: two shapes on the meteor itself and one child, since a shower
        // makes and destroys hundreds of them.
        look::shape(root, "Tail", wd::ShapeStyle::polygon({{-0.5f, -0.1f}, {0, 0.5f}, {0.5f, -0.1f}, {0, -0.35f}}),
                    {d * 0.9f, d * 2.2f}, wd::Color::bytes(255, 150, 40, 170), {0, d * 0.75f}, look::kBack);
        // The glow is a quarter wider than the rock, 1.75 for a diameter of 1.4, so it shows as a
        // rim. Its order puts it between the tail and the rock.
        look::shapeOn(root, wd::ShapeStyle::ellipse(), {d * 1.25f, d * 1.25f}, wd::Color::bytes(255, 190, 70, 140), look::kBody);
        look::shapeOn(
            root,
            look::outlined(wd::ShapeStyle::polygon(
                {{0, 0.5f}, {0.38f, 0.32f}, {0.5f, -0.05f}, {0.3f, -0.42f}, {-0.1f, -0.5f}, {-0.45f, -0.25f}, {-0.45f, 0.2f}})),
            {d, d}, wd::Color::bytes(96, 70, 58), look::kBody + 1);
    };
    return type;
}
