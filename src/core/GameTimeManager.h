#pragma once
#include "common/Singleton.h"
#include "platform/base/Event.h"

// Owns the time scale and the physics step during gameplay: normal, slowed for a moment, stopped.
// Tells the run's sounds which pitch to take while time runs slow.
class GameTimeManager : public MonoSingleton<GameTimeManager> {
public:
    static GameTimeManager* instance() { return Instance(); }

    wd::RoutineHandle cSlow = 0;
    float globalTime = 1;
    float slowAmount = 0.5f;
    float fixedDeltaTime = 1.0f / 60.0f;
    wd::Event<float> OnGameTimeChange; // the pitch the game's sounds should take

    void start() override;
    void update() override;

    void normalTime();
    // Slow motion for `time` seconds of scaled game time; a new one cuts a running one short.
    void slowTime(float time);
    // Stops game time (pause, revival offer); a running slow motion resumes when time runs again.
    void StopTime();
    // Development keys (keypad minus / plus) forward here.
    void devSlow();

private:
    wd::Routine slowRoutine(float time);
    static bool simulating();
};
