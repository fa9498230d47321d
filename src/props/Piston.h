#pragma once
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

namespace wd {
class Rigidbody;
}

// The older piston: its ram strokes out along the piston's down direction by `amount` (times the
// piston's stretch), rests `delay` seconds, and pulls back, over and over, at a speed that the
// stroke length and `time` give.
class Piston : public wd::Component {
public:
    wd::Rigidbody* mover = nullptr; // the ram
    float amount = 3;
    float time = 0.5f;
    float delay = 0.5f;
    bool random = false;
    float originScale = 1;
    float speedMultipli = 1;

    float speed() const { return amount * scaleMultipli() / time; }
    float scaleMultipli() const;
    void StartSimulation();
    void StopSimulation();

    void awake() override;
    void start() override;

private:
    wd::Routine move();
    wd::RoutineHandle corouMove = 0;
};

PropTypeInfo pistonType();
