/*
 * Holds a body in the viewing plane by setting its constraints as a whole: all rotation is locked
 * from start until UnFreezeZ leaves the Z axis free.
 */
#include "core/VehicleFreeRotateZ.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void VehicleFreeRotateZ::start() {
    // A body assigned beforehand is kept; without one, both switches do nothing.
    if (!rigidbody) rigidbody = getComponent<wd::Rigidbody>();
    FreezeZ();
}

void VehicleFreeRotateZ::FreezeZ() {
    if (rigidbody)
        rigidbody->setConstraints(wd::RigidbodyConstraints::FreezePositionZ | wd::RigidbodyConstraints::FreezeRotation);
}

void VehicleFreeRotateZ::UnFreezeZ() {
    if (rigidbody)
        rigidbody->setConstraints(wd::RigidbodyConstraints::FreezePositionZ | wd::RigidbodyConstraints::FreezeRotationX |
                                  wd::RigidbodyConstraints::FreezeRotationY);
}
