/*
 * Sets up the menu's crash demo and drives its clock. LoadOnceTime places the doll and vehicle,
 * sets their break limits and poses the doll to suit the vehicle; startSimulate then launches at
 * ten times speed, SlowTime brings the crash almost to a standstill and NormalTime puts the clock
 * back. The time scale and fixed step are global, so they stay as last set for everything else
 * that runs on game time.
 */
#include "ui/PhysicVisualMenu.h"

#include "core/Doll.h"
#include "core/Vehicle.h"
#include "platform/base/Random.h"
#include "platform/core/Time.h"

void PhysicVisualMenu::LoadOnceTime() {
    // The frame rate is the desktop loop's own (it paces at the display's rate).
    if (doll) {
        doll->transform().setLocalPosition({-100, -15, 0});
        doll->partBreakForce = 6000000;
        doll->partJointBreakForce = 160000000;
        doll->allowSound = false;
    }
    if (vehicle) {
        vehicle->transform().setLocalPosition({-100, -15, 0});
        vehicle->breakForce = 20000;
        vehicle->breakTorque = 20000;
        vehicle->allowSound = false;
    }
    if (doll) doll->loadPose(vehicle ? vehicle->prefix : std::string("NoVehicle"), 0, false);
    if (!tnts.empty()) {
        const int chosen = wd::Random::range(0, int(tnts.size()));
        for (size_t i = 0; i < tnts.size(); ++i)
            if (auto* t = tnts[i].get()) t->setActive(int(i) == chosen);
    }
}

void PhysicVisualMenu::startSimulate() {
    wd::Time::setTimeScale(10);
    if (doll) doll->StartSimulate(wd::Random::range(0.5f, 1.0f), vehicle);
}

void PhysicVisualMenu::SlowTime() {
    startRoutine(slowRoutine());
    onSlowTIme();
}

wd::Routine PhysicVisualMenu::slowRoutine() {
    wd::Time::setTimeScale(1);
    wd::Time::setFixedDeltaTime(1.0f / 60.0f);
    co_await wd::realSeconds(0.1);
    wd::Time::setTimeScale(0.005f);
    // The step shrinks with the scale: 1/12000 s of game time at 0.005 is 1/60 s of real time, so
    // physics still steps about 60 times a real second.
    wd::Time::setFixedDeltaTime(1.0f / 12000.0f);
}

void PhysicVisualMenu::NormalTime() {
    wd::Time::setTimeScale(1);
    wd::Time::setFixedDeltaTime(0.02f);
}
