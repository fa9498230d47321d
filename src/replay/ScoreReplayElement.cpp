/*
 * Samples the run's score into a replay curve and turns whatever `_score` holds into label text on
 * update, so recording and playback meet in one field.
 */
#include "replay/ScoreReplayElement.h"

#include <cmath>
#include <string>

#include "replay/ReplayManager.h"

void ScoreReplayElement::PrepareToRecord(const ReplayManager& recorder) {
    _curves.clear();
    addCurve(recorder.PathOf(transform()), ReplayTypes::ScoreReplayElement, "_score", [this] {
        if (scoreSource) _score = scoreSource();
        return _score;
    });
}

void ScoreReplayElement::update() {
    if (wd::Label* label = lblScoreReplay.get()) label->setText("Score: " + std::to_string(int64_t(std::trunc(_score))));
}
