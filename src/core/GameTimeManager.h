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

    // Normal time; ends a running slow motion.
    void normalTime();
    // Slow motion for `time` seconds of scaled game time; a new one cuts a running one short.
    void slowTime(float time);
    // Stops game time (the revival offer); a running slow motion resumes when time runs again.
    void StopTime();
    // The player's pause holds game time at 0 over every other change of time (a slow motion that
    // starts, a panel that returns time to normal); they take effect when the pause ends.
    void SetPause(bool on);
    bool paused() const { return paused_; }
    // Development keys (keypad minus / plus) forward here.
    void devSlow();

private:
    wd::Routine slowRoutine(float time);
    void setScale(float scale);
    static bool simulating();
    bool paused_ = false;
    float scaleWanted_ = 1; // the scale game time takes when no pause holds it
};
