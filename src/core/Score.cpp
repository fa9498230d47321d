/*
 * Keeps a run's total and its split by kind in step, and tells listeners about both. addScore()
 * drops points outside SIMULATING, so a caller need not check the state; reset() zeroes every
 * counter but raises only OnScoreChange.
 */
#include "core/Score.h"

#include "core/GameController.h"

void Score::addScore(int64_t amount, SCORE_TYPE type) {
    GameController* gc = GameController::instance();
    if (!gc || gc->State() != GAMESTATE::SIMULATING) return;
    totalScore += amount;
    switch (type) {
    case SCORE_TYPE::DAMAGE: damageScore += amount; break;
    case SCORE_TYPE::AIR: airScore += amount; break;
    case SCORE_TYPE::FLIP: flipScore += amount; break;
    case SCORE_TYPE::BONEBREAK: boneBreakScore += amount; break;
    case SCORE_TYPE::VEHICLE: vehicleScore += amount; break;
    case SCORE_TYPE::DISMEMBER: dismemberScore += amount; break;
    }
    // Raised after both the total and the kind's counter are updated, so a listener that reads the
    // score sees matching numbers.
    OnScoreChange(amount, totalScore);
    OnScoreAdded(amount, type);
}

void Score::reset() {
    totalScore = damageScore = airScore = flipScore = boneBreakScore = vehicleScore = dismemberScore = 0;
    OnScoreChange(0, 0);
}

int64_t Score::byType(SCORE_TYPE type) const {
    switch (type) {
    case SCORE_TYPE::DAMAGE: return damageScore;
    case SCORE_TYPE::AIR: return airScore;
    case SCORE_TYPE::FLIP: return flipScore;
    case SCORE_TYPE::BONEBREAK: return boneBreakScore;
    case SCORE_TYPE::VEHICLE: return vehicleScore;
    case SCORE_TYPE::DISMEMBER: return dismemberScore;
    }
    // Reached only by a value outside the listed kinds.
    return 0;
}
