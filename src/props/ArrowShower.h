#pragma once
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "props/PropRegistry.h"

namespace wd {
class Collider;
}

// A row of hidden crossbows along its width: when a doll part is in its zone while the run is
// simulated, it rains `arrowCount` rounds of two arrows from random points of the row, one round
// every `delayShoot` seconds, flying along its down direction. Once per run; the reset calls off a
// volley still raining and re-arms it.
class ArrowShower : public wd::Component {
public:
    wd::Prefab arrowPrefab;
    bool canAttack = true;
    int32_t arrowCount = 5;
    float delayShoot = 0.3f;
    float shootRange = 4; // half the width of the row

    void allowShoot() { canAttack = true; }
    void ResetShower();

    void awake() override;
    void onTriggerEnter(wd::Collider& other) override;
    void onTriggerStay(wd::Collider& other) override;

private:
    void trigger(wd::Collider& other);
    wd::Routine rain();
    wd::RoutineHandle rain_ = 0;
};

PropTypeInfo arrowShowerType();
