/*
 * Raises dust on hard contacts and tints the ground's sprite. Both collision callbacks share dust
 * with different thresholds, and the colour is applied at start and again whenever
 * CustomizeManager reports a change. Without the player's data the ground neither listens nor
 * recolours.
 */
#include "core/Ground.h"

#include "core/CustomizeManager.h"
#include "core/GroundDetector.h"
#include "common/Hook.h"
#include "core/IGameParticles.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PlayerPersistentData.h"

#include <cmath>

void Ground::start() {
    if (PlayerPersistentData::gInstance()) {
        colorListener_ = CustomizeManager::onChangeGroundColor.add([this] { UpdateColorGround(); });
        listening_ = true;
    }
    UpdateColorGround();
}

void Ground::onDestroy() {
    // The listener captures this object and must not outlive it; the flag records whether start
    // registered one.
    if (listening_) CustomizeManager::onChangeGroundColor.remove(colorListener_);
}

void Ground::UpdateColorGround() {
    if (!isUpdateColor || !PlayerPersistentData::gInstance()) return;
    if (auto* sprite = getComponent<wd::SpriteRenderer>()) sprite->color = CustomizeManager::groundColor().color;
}

void Ground::dust(const wd::Collision& collision, float threshold) {
    if (!collision.rigidbody || !collision.gameObject) return;
    // The cheap test first: most contacts that stay are too slow to raise dust.
    const float s = glm::length(collision.relativeVelocity) + glm::length(collision.rigidbody->velocity());
    // The fraction is dropped before comparing: at a threshold of 65, a sum of 64.9 fails and 65.0
    // passes. The contact count is checked because getContact(0) below needs at least one.
    if (std::trunc(s) < threshold || collision.contactCount == 0) return;
    bool marked = false;
    // Any component implementing ICanShowDust marks the object; others raise no dust however hard
    // they hit.
    for (auto& c : collision.gameObject->components())
        if (dynamic_cast<ICanShowDust*>(c.get())) marked = true;
    if (!marked) return;
    if (auto* particles = Hook<IGameParticles>::get()) particles->showDustParticle(collision.getContact(0).point);
}

void Ground::onCollisionEnter(const wd::Collision& collision) { dust(collision, minForceToParticle); }
// Lasting contact needs more speed than a first hit: 1.25 * 65 = 81.25, which after truncation
// means at least 82.
void Ground::onCollisionStay(const wd::Collision& collision) { dust(collision, 1.25f * minForceToParticle); }
