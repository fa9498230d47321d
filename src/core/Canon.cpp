/*
 * Launches the doll by one impulse on its hip, scaled by 1 + 0.5 × amount, so an amount of 1 gives
 * 1.5 times shootForce; without a hip body only the sound is left.
 */
#include "core/Canon.h"

#include "common/Hook.h"
#include "core/Doll.h"
#include "core/IGameSounds.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void Canon::startEngine(float amount, Doll* doll) {
    DollPart* hip = doll ? doll->findPart("Hip") : nullptr;
    if (hip && hip->rigidbody) {
        const wd::Vec3 up = hip->transform().rotation() * wd::Vec3(0, 1, 0);
        hip->rigidbody->addForce(up * (shootForce * (1 + 0.5f * amount)), wd::ForceMode::Impulse);
    }
    if (maySound())
        if (auto* sounds = Hook<IGameSounds>::get()) sounds->PlaySound(shootAudio, transform().position());
}
