/*
 * Switches a hinge motor on and off. The motor force is read once in awake, before startWheel
 * overwrites the motor, so a second start scales the template's force and not an already scaled
 * one.
 */
#include "core/VehicleWheel.h"

#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint.h"

void VehicleWheel::awake() {
    wheelHingeJoint.reset(getComponent<wd::HingeJoint>());
    if (wd::HingeJoint* hinge = wheelHingeJoint.get()) motorForce_ = hinge->motor().force;
}

void VehicleWheel::startWheel(float targetVelocity, float, float amount) {
    wd::HingeJoint* hinge = wheelHingeJoint.get();
    if (!hinge) return;
    hinge->setMotor({targetVelocity * amount, motorForce_ * amount, true});
    hinge->setUseMotor(true);
}

void VehicleWheel::stopWheel() {
    if (wd::HingeJoint* hinge = wheelHingeJoint.get()) hinge->setUseMotor(false);
}
