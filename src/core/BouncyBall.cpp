/*
 * Launches by releasing the parts and then giving one of them an impulse of (2, 1, 0) ×
 * bounceForce × amount: (800, 400, 0) at the default force and an amount of 1.
 */
#include "core/BouncyBall.h"

#include "core/VehiclePart.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void BouncyBall::startEngine(float amount, Doll*) {
    engineAmount = amount;
    timeFromeStart = now();
    releaseParts();
    if (VehiclePart* first = PartToPush(); first && first->rigidbody)
        first->rigidbody->addForce(wd::Vec3(2, 1, 0) * (bounceForce * amount), wd::ForceMode::Impulse);
    playEngine(false, 1);
}
