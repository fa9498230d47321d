/*
 * Fires one volley at a doll part that enters the trigger, aiming afresh before each shot.
 * Entering clears canAttack and starts the volley() routine; ResetObject stops it and arms the
 * turret again.
 */
#include "props/Turret.h"

#include "core/DollPart.h"
#include "platform/core/GameObject.h"
#include "props/Projectile.h"
#include "props/SceneHazards.h"

#include <cmath>

void Turret::awake() { SceneHazards::ensure(); }

void Turret::onTriggerEnter(wd::Collider& other) {
    if (!canSimulate || !canAttack) return;
    DollPart* part = projectile::dollPartOf(other);
    if (!part) return;
    canAttack = false;
    volley_ = startRoutine(volley(wd::Ref<DollPart>(part), delayShoot));
}

// Parameters are taken by value because the routine outlives the call that starts it.
wd::Routine Turret::volley(wd::Ref<DollPart> target, float delay) {
    wd::Vec3 aimAt = target ? target->transform().position() : transform().position();
    for (int32_t shot = 0; shot < arrowCount; ++shot) {
        // If the target vanishes mid-volley, the remaining shots go to its last known position.
        if (DollPart* part = target.get()) aimAt = part->transform().position();
        wd::GameObject* mount = aimer.get();
        wd::GameObject* muzzle = barrel.get();
        if (mount && muzzle && arrowPrefab.valid()) {
            const wd::Vec3 from = mount->transform().position();
            // A target 3 right of and 3 above the mount gives 45 degrees.
            const float angle = std::atan2(aimAt.y - from.y, aimAt.x - from.x) * wd::kRadToDeg;
            mount->transform().setAngleZ(angle);
            wd::GameObject* shotObject =
                wd::instantiate(arrowPrefab, muzzle->transform().position(), mount->transform().rotation(), &transform());
            if (shotObject) launch(*shotObject);
        }
        co_await wd::seconds(delay);
    }
    volley_ = 0;
}

void Turret::ResetObject() {
    arrowCount = 10;
    if (wd::GameObject* mount = aimer.get()) mount->transform().setLocalAngleZ(90);
    canAttack = true;
    // A volley still waiting between shots would otherwise keep firing after the reset.
    if (volley_) stopRoutine(volley_);
    volley_ = 0;
}

void Turret::SavePosition() { basePosition = transform().position(); }
