#include "core/Vehicle.h"

#include "platform/core/Time.h"

void Vehicle::startEngine(float amount, Doll*) {
    engineAmount = amount;
    timeFromeStart = float(wd::Time::time());
    running = true;
}

void Vehicle::stopEngine() {
    if (!running || float(wd::Time::time()) - timeFromeStart < 1.0f) return;
    onStopEngine();
    running = false;
}
