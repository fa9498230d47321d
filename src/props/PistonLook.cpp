/*
 * Builds the shared piston body: fixed housing shapes on the root, and a separate kinematic ram
 * that carries the collider and its own shapes. The caller gets the ram and moves it through its
 * Rigidbody, so the head, rod and stripes travel together while the housing stays put.
 */
#include "props/PistonLook.h"

#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/HazardLook.h"

wd::GameObject* buildPistonBody(wd::GameObject& root, float width, float stroke, wd::Color headColor) {
    root.setLayer(GameLayers::Prop);
    // The housing grows with the stroke but is never under 1 unit: stroke 3 gives 1.8, stroke 1
    // gives 1.
    const float housing = std::max(1.0f, stroke * 0.6f);
    const wd::Color steel = wd::Color::bytes(92, 98, 110);
    look::shape(root, "Housing", look::outlined(wd::ShapeStyle::roundedRect(0.12f)), {width * 0.8f, housing}, steel,
                {0, housing * 0.5f + 0.05f}, look::kBody + 2);
    look::shape(root, "Cap", look::outlined(wd::ShapeStyle::rect()), {width, 0.3f}, look::darker(steel, 0.3f),
                {0, housing + 0.1f}, look::kBody + 3);
    wd::GameObject* ram = wd::GameObject::create("Ram", &root.transform());
    ram->setLayer(GameLayers::Prop);
    auto* body = ram->addComponent<wd::Rigidbody>();
    body->setKinematic(true);
    body->setMass(20);
    // The box is centred 0.25 below the ram's origin, so its top edge lies on the origin and
    // matches the drawn head.
    ram->addComponent<wd::BoxCollider>(wd::Vec3(width, 0.5f, 1), wd::Vec3(0, -0.25f, 0));
    // The rod runs up into the housing, so a longer stroke shows more of it.
    look::shape(*ram, "Rod", look::outlined(wd::ShapeStyle::rect(), 0.04f), {width * 0.25f, stroke + housing},
                wd::Color::bytes(200, 204, 212), {0, (stroke + housing) * 0.5f - 0.1f}, look::kBody + 1);
    look::shape(*ram, "Head", look::outlined(wd::ShapeStyle::roundedRect(0.08f)), {width, 0.5f}, headColor, {0, -0.25f},
                look::kBody + 4);
    // Runs for -1 and 1 only, giving two stripes a quarter width either side of the middle.
    for (int i = -1; i <= 1; i += 2)
        look::shape(*ram, "Stripe", wd::ShapeStyle::rect(), {width * 0.12f, 0.5f}, wd::Color::bytes(30, 30, 34),
                    {float(i) * width * 0.25f, -0.25f}, look::kBody + 5, 30);
    return ram;
}
