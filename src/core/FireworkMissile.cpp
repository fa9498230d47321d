/*
 * Drives a rocket from ignition to explosion: startEngine() frees the parts and starts launch(),
 * which pushes once per physics step until launchDuration has passed and then sets off the
 * Explosive.
 */
#include "core/FireworkMissile.h"

#include "core/Explosive.h"
#include "core/VehiclePart.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void FireworkMissile::startEngine(float amount, Doll*) {
    engineAmount = amount;
    timeFromeStart = now();
    releaseParts();
    // A second start drops the launch in progress, so two routines never push together and the
    // burn time begins anew.
    stopAllRoutines();
    startRoutine(launch(amount));
    playEngine(true, 1);
}

wd::Routine FireworkMissile::launch(float amount) {
    float elapsed = 0;
    while (elapsed < launchDuration) {
        co_await wd::nextFixedStep();
        VehiclePart* part = PartToPush();
        wd::GameObject* nose = startpush.get();
        wd::GameObject* tail = endpush.get();
        // The marker offset is not normalised, so markers farther apart push harder. It is read
        // anew each step and so follows the rocket as it turns. With a part or marker gone the
        // push is skipped, but the time still counts and the explosion still comes.
        if (part && part->rigidbody && nose && tail)
            part->rigidbody->addForce((nose->transform().position() - tail->transform().position()) *
                                      (launchForce * amount * wd::Time::timeScale()));
        elapsed += wd::Time::fixedDeltaTime();
    }
    if (engineAudio) engineAudio->stop();
    if (Explosive* explosive = explo.get()) {
        if (!allowSound) explosive->explosionClip.clear(); // a silent rocket goes off silently too
        explosive->BlowUp();
    }
}
