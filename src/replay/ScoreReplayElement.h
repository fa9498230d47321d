#pragma once
#include <functional>

#include "platform/core/Object.h"
#include "platform/ui/Label.h"
#include "replay/BaseReplayElement.h"

// Records the run's score; during playback its curve drives `_score`, shown on `lblScoreReplay`.
class ScoreReplayElement : public BaseReplayElement {
public:
    std::function<float()> scoreSource; // the live score while recording
    float _score = 0;
    wd::Ref<wd::Label> lblScoreReplay;

    void PrepareToRecord(const ReplayManager& recorder) override;
    void update() override;
};
