/*
 * Sets the time scale and physics step for normal, slowed and stopped time. Scale changes pass
 * through setScale, which remembers the wanted value while a pause holds the real one at 0. Slow
 * motion runs as a routine that ends in normalTime, and cSlow holds its handle so that a new
 * request can replace it.
 */
#include "core/GameTimeManager.h"

#include "core/GameController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

bool GameTimeManager::simulating() {
    GameController* gc = GameController::instance();
    return gc && gc->State() == GAMESTATE::SIMULATING;
}

void GameTimeManager::start() { wd::Time::setFixedDeltaTime(fixedDeltaTime); }

void GameTimeManager::update() {
    if (wd::Input::getKeyDown(wd::Key::KeypadMinus)) devSlow();
    if (wd::Input::getKeyDown(wd::Key::KeypadPlus)) normalTime();
}

void GameTimeManager::setScale(float scale) {
    scaleWanted_ = scale;
    wd::Time::setTimeScale(paused_ ? 0.0f : scale);
}

void GameTimeManager::SetPause(bool on) {
    paused_ = on;
    // Reapplies the remembered scale: pausing at 0.5 gives 0, and resuming gives 0.5 again.
    setScale(scaleWanted_);
}

void GameTimeManager::normalTime() {
    if (cSlow) stopRoutine(cSlow);
    cSlow = 0;
    setScale(globalTime);
    wd::Time::setFixedDeltaTime(fixedDeltaTime);
    if (simulating()) OnGameTimeChange(globalTime);
}

void GameTimeManager::slowTime(float time) {
    if (cSlow) stopRoutine(cSlow);
    cSlow = startRoutine(slowRoutine(time));
    // By default the sounds drop to 0.5 * 1.5 = 0.75, less deeply than time itself.
    if (simulating()) OnGameTimeChange(slowAmount * 1.5f);
}

wd::Routine GameTimeManager::slowRoutine(float time) {
    setScale(globalTime * slowAmount);
    // Shrinking the step along with the scale keeps physics at the same number of steps per real
    // second: 1/120 s at half speed is still 60.
    wd::Time::setFixedDeltaTime(fixedDeltaTime * slowAmount);
    co_await wd::seconds(time);
    // The handle is cleared first so that normalTime does not stop the routine it is being called
    // from.
    cSlow = 0;
    normalTime();
}

void GameTimeManager::StopTime() { setScale(0); }

void GameTimeManager::devSlow() {
    setScale(globalTime * slowAmount);
    wd::Time::setFixedDeltaTime(fixedDeltaTime * slowAmount);
}
