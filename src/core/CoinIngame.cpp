/*
 * Flies a touched coin to the counter and pays for it on arrival. A touch sets `flying`, the
 * physics steps then move the coin with growing speed, and arrival clears the flag, hides the
 * coin, credits the wallet and schedules the object's destruction.
 */
#include "core/CoinIngame.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/DollPart.h"
#include "core/IGameParticles.h"
#include "core/IGameSounds.h"
#include "core/Vehicle.h"
#include "core/VehiclePart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"

#include <glm/glm.hpp>

namespace {
// Looks up through the parents, because the touching collider may sit on a child of the part.
bool belongsToDollOrVehicle(wd::GameObject& object) {
    return object.getComponentInParent<DollPart>() || object.getComponentInParent<Doll>() ||
           object.getComponentInParent<VehiclePart>() || object.getComponentInParent<Vehicle>();
}
} // namespace

void CoinIngame::onTriggerEnter(wd::Collider& other) { Touch(other.gameObject()); }

void CoinIngame::Touch(wd::GameObject& toucher) {
    if (flying || !belongsToDollOrVehicle(toucher)) return;
    flying = true;
    velocity = startSpeed;
    startPosition_ = transform().position();
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn()) sounds->PlaySound("coin", transform().position());
    if (auto* particles = Hook<IGameParticles>::get()) particles->showParticle("star", transform().position(), 1);
}

wd::Vec3 CoinIngame::target() const {
    wd::Camera* camera = mainCamera ? mainCamera : wd::Camera::main();
    if (camera) return camera->viewportToWorldPoint(wd::Vec3(counterViewport, 10));
    // Without a screen the coin rises out of the level.
    return startPosition_ + wd::Vec3(0, 40, 0);
}

void CoinIngame::fixedUpdate() {
    if (!flying || !renderCoin || !renderCoin->activeSelf()) return;
    const wd::Vec3 at = transform().position();
    wd::Vec3 d = target() - at;
    // Steers towards the plane z = 0 instead of the depth of the target point.
    d.z = 0 - at.z;
    // Judged before the move, so the coin still takes this step's movement before it is paid.
    const bool arrived = glm::length(d) < 4;
    // Normalizing a zero vector would give NaN and lose the position.
    if (glm::length(d) > 1e-6f)
        transform().setPosition(at + glm::normalize(d) * velocity * wd::Time::fixedDeltaTime() * speedMultiplier);
    // With the default values the speed runs 20, 23, 26.45 and so on, up to 250.
    velocity = glm::clamp(velocity * speedIncrease, 0.0f, maxSpeed);
    if (arrived) done();
}

void CoinIngame::done() {
    flying = false;
    if (renderCoin) renderCoin->setActive(false);
    // The coin is paid and marked collected in one step: a crash neither loses it nor lets it be
    // picked up twice.
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // A coin in a level of order 3 pays 100 + 10 × 3 = 130.
    const bool paid = profile && profile->credit(coinValue(), "level coin", [&] {
        onCollectCoin(coinIndex);
        return true;
    });
    // Without a profile, or when the credit is refused, the coin is still reported as collected,
    // but no coins fly to the counter.
    if (!paid) onCollectCoin(coinIndex);
    else if (UIButtonCoin* counter = UIButtonCoin::gInstance()) counter->PlayFlyCoinEfx(coinValue(), transform().position());
    if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn())
        sounds->PlaySound("coin_land", transform().position());
    startRoutine(destroyLater());
}

wd::Routine CoinIngame::destroyLater() {
    co_await wd::seconds(1.0);
    gameObject().destroy();
}
