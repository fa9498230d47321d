#pragma once
#include "core/InstantiateObject.h"
#include "platform/base/Event.h"

#include <string>

class Doll;

// A ride for the doll: rigid parts joined by breakable joints, some of them driven wheels. This
// base keeps what the doll and the controller rely on; the engine and the special vehicles build
// on it.
class Vehicle : public InstantiateObject {
public:
    std::string prefix;         // pose prefix of a doll on this vehicle
    int32_t totalBreaks = 0;    // joints broken in this run
    int32_t holdMultiple = 1;   // multiplier of the doll's grip strength
    float breakForce = 0;
    float breakTorque = 0;
    float targetVelocity = 0;
    bool running = false;
    float engineAmount = 0;
    bool allowSound = true;
    float timeFromeStart = 0;
    wd::Event<> onStopEngine;

    virtual void startEngine(float amount, Doll* doll);
    // Acts once, and only from one second of game time after the start.
    virtual void stopEngine();
};
