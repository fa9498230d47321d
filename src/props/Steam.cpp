/*
 * Lifts bodies inside a trigger column along the object's up direction and animates puffs rising
 * through it. Entering bodies only set off the sound; the lift is applied for as long as they
 * stay. The builder sizes the trigger and passes the same height to the component, so the puffs
 * travel about as far as the lift reaches.
 */
#include "props/Steam.h"

#include "common/Hook.h"
#include "core/GameLayers.h"
#include "core/IGameSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "props/HazardLook.h"

#include <cmath>

void Steam::onTriggerEnter(wd::Collider& other) {
    if (!other.attachedRigidbody()) return;
    const double now = wd::Time::time();
    // One gap for the whole jet, so a doll entering part by part hisses once a second at most.
    if (now - lastSound_ < 1.0) return;
    lastSound_ = now;
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn())
        sounds->PlaySound("steam", transform().position(), 0.4f);
}

// Acceleration mode leaves mass out, so heavy and light bodies rise alike. With a deltaTime of
// 0.02 the factor 50 cancels it, and windForce 30 means 30 units/s² upward.
void Steam::onTriggerStay(wd::Collider& other) {
    if (wd::Rigidbody* body = other.attachedRigidbody())
        body->addForce(transform().up() * (windForce * 50 * wd::Time::deltaTime()), wd::ForceMode::Acceleration);
}

void Steam::update() {
    // Each puff rises the height of the jet, swelling and fading, then starts again at the vent.
    phase_ += wd::Time::deltaTime() * 0.8f;
    const size_t n = puffs.size();
    for (size_t i = 0; i < n; ++i) {
        wd::GameObject* puff = puffs[i].get();
        if (!puff) continue;
        // Spreads the puffs evenly over the cycle. At phase 0.75, puff 3 of 6 has t = 0.25: in a
        // jet of height 8 it sits at 0.4 + 2 = 2.4, with scale 1.0 and alpha 0.56.
        const float t = std::fmod(phase_ + float(i) / float(n), 1.0f);
        const float sway = 0.25f * std::sin((phase_ + float(i)) * 5.0f);
        puff->transform().setLocalPosition({sway, 0.4f + t * height, 0});
        const float size = 0.6f + t * 1.6f;
        puff->transform().setLocalScale({size, size * 0.8f, 1});
        if (auto* sprite = puff->getComponent<wd::SpriteRenderer>()) sprite->color = wd::Color(1, 1, 1, 0.75f * (1 - t));
    }
}

PropTypeInfo steamType() {
    PropTypeInfo type;
    type.name = "Steam";
    type.editorName = "STEAM";
    type.settings = {
        PropSetting::number("windForce", 30, 0, 10000, true,
                            "lift: each physics step a body in the jet gains up x windForce x 50 x step (units / s)"),
        PropSetting::number("width", 2, 0.2, 40, false, "width of the jet in units"),
        PropSetting::number("height", 8, 0.5, 100, false, "height of the jet above the vent in units"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const float width = s.number("width"), height = s.number("height");
        root.setLayer(GameLayers::Prop);
        // The offset of 0.3 starts the zone at the top edge of the vent, which is 0.6 high and
        // centred on the origin; height 8 then covers 0.3 to 8.3.
        root.addComponent<wd::BoxCollider>(wd::Vec3(width, height, 1), wd::Vec3(0, height * 0.5f + 0.3f, 0))->setTrigger(true);
        auto* steam = root.addComponent<Steam>();
        steam->windForce = s.number("windForce");
        steam->height = height;
        const wd::Color pipe = wd::Color::bytes(110, 96, 84);
        look::shape(root, "Vent", look::outlined(wd::ShapeStyle::rect()), {width * 0.7f, 0.6f}, pipe, {0, 0}, look::kBody);
        look::shape(root, "Lip", look::outlined(wd::ShapeStyle::roundedRect(0.08f)), {width * 0.9f, 0.22f},
                    look::darker(pipe, 0.2f), {0, 0.3f}, look::kBody + 1);
        // The count is free to change, as update spaces the puffs by the size of the list.
        for (int i = 0; i < 6; ++i) {
            wd::GameObject* puff = wd::GameObject::create("Puff" + std::to_string(i), &root.transform());
            puff->setLayer(GameLayers::Prop);
            look::shapeOn(*puff, wd::ShapeStyle::ellipse(), {width * 0.7f, width * 0.7f}, wd::Color(1, 1, 1, 0.6f), look::kFront);
            steam->puffs.emplace_back(puff);
        }
    };
    return type;
}
