/*
 * Pushes bodies that enter the pad's trigger along its right direction and runs a light along its
 * chevrons. The builder adds the trigger box, the component and a row of child chevrons, which
 * update then recolours each frame from one shared phase.
 */
#include "props/SpeedUp.h"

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

void SpeedUp::onTriggerEnter(wd::Collider& other) {
    wd::Rigidbody* body = other.attachedRigidbody();
    // Static colliders have no body, and a kinematic one is not moved by forces.
    if (!body || body->isKinematic()) return;
    // VelocityChange ignores mass: a boost of 15 adds 15 units per second to a light crate and a
    // heavy one alike.
    body->addForce(transform().right() * boost, wd::ForceMode::VelocityChange);
    const double now = wd::Time::time();
    // Limits only the sound, so bodies entering within half a second of each other are still
    // boosted.
    if (now - lastSound_ < 0.5) return;
    lastSound_ = now;
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn())
        sounds->PlaySound("speedup", transform().position(), 0.6f);
}

void SpeedUp::update() {
    // The arrows light up one after another in the pad's direction.
    phase_ = std::fmod(phase_ + wd::Time::deltaTime() * 2.5f, 1.0f);
    const size_t n = chevrons.size();
    for (size_t i = 0; i < n; ++i)
        if (wd::GameObject* chevron = chevrons[i].get())
            if (auto* sprite = chevron->getComponent<wd::SpriteRenderer>()) {
                // The added 1 keeps the fmod argument from going negative. With 4 chevrons and
                // phase 0.5, chevron 2 gets lit 0 and full alpha 1.0, while chevron 1, passed a
                // moment ago, gets 0.25 and alpha 0.84.
                const float lit = std::fmod(phase_ - float(i) / float(n) + 1.0f, 1.0f);
                sprite->color = wd::Color(1.0f, 0.85f, 0.2f, 0.35f + 0.65f * (1 - lit));
            }
}

PropTypeInfo speedUpType() {
    PropTypeInfo type;
    type.name = "SpeedUp";
    type.editorName = "SPEEDUP";
    type.settings = {
        PropSetting::number("boost", 15, 0, 500, true, "units per second added along the pad's direction, once per pass"),
        PropSetting::vector2("size", 4, 0.5, "width and height of the pad in units"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        const wd::Vec2 size = s.vector2("size");
        root.setLayer(GameLayers::Prop);
        // The zone reaches a little above the pad so a body sliding over it passes through.
        root.addComponent<wd::BoxCollider>(wd::Vec3(size.x, size.y + 1.5f, 1), wd::Vec3(0, 0.75f, 0))->setTrigger(true);
        auto* pad = root.addComponent<SpeedUp>();
        pad->boost = s.number("boost");
        look::shapeOn(root, look::outlined(wd::ShapeStyle::roundedRect(0.1f)), size, wd::Color::bytes(46, 50, 60));
        // One chevron per whole unit of width, and at least one, since count is a divisor below.
        const int count = std::max(1, int(size.x / 1.0f));
        for (int i = 0; i < count; ++i) {
            // Centres the row on the pad: width 4 with 4 chevrons gives x of -1.5, -0.5, 0.5 and
            // 1.5.
            const float x = (float(i) - float(count - 1) * 0.5f) * (size.x / float(count));
            wd::GameObject* chevron = wd::GameObject::create("Chevron" + std::to_string(i), &root.transform());
            chevron->setLayer(GameLayers::Prop);
            chevron->transform().setLocalPosition({x, 0, 0});
            look::shapeOn(*chevron, wd::ShapeStyle::polygon(look::chevron(0.3f)), {size.x / float(count) * 0.6f, size.y * 0.7f},
                          wd::Color::bytes(255, 215, 50), look::kBody + 1);
            pad->chevrons.emplace_back(chevron);
        }
    };
    return type;
}
