#pragma once
#include "core/IChangeableSpeedProp.h"
#include "core/IPauseWhenEditing.h"
#include "platform/core/Component.h"
#include "props/PropRegistry.h"

namespace wd {
class Rigidbody;
}

// The step-exact piston: a stroke lasts a whole number of physics steps and the ram's place is
// worked out from the step count, so it follows the same path at any frame rate and after any
// pause. Its speed (1 to 10) shortens the stroke time; pausing freezes the ram mid-stroke.
class PistonVer2 : public wd::Component, public IChangeableSpeedProp, public IPauseWhenEditing {
public:
    wd::Rigidbody* mover = nullptr;
    float amount = 3;
    float time = 0.5f; // the template's seconds per stroke at speed 0
    float delay = 0.5f;
    float originScale = 1;
    bool isPause = false;

    // Seconds per stroke actually used: a whole number of physics steps.
    float strokeTime() const;
    int strokeSteps() const;
    // Units the ram moves per second of stroke.
    float eachMove() const { return amount * scaleMultipli() / strokeTime(); }
    float scaleMultipli() const;

    void StartSimulation();
    void StopSimulation();
    void PauseSimulation() { isPause = true; }
    void ContinueSimulation() { isPause = false; }
    void Pause() override { isPause = true; }
    void Continue() override { isPause = false; }
    void SetSpeed(float speed) override;
    float GetSpeed() const override { return speedMultipli_; }

    void awake() override;
    void start() override;

private:
    wd::Routine move();
    void placeRam(float t);
    float speedMultipli_ = 1;
    wd::RoutineHandle corouMove = 0;
};

PropTypeInfo pistonVer2Type();
