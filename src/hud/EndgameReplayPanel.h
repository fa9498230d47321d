#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameController;
namespace wd {
class Button;
class Label;
class Transform;
} // namespace wd

// The results' way to the run's replay: its biggest hit again at a quarter speed, the whole replay,
// and saving it under a name the player gives.
class EndgameReplayPanel : public wd::Component {
public:
    static constexpr float kHitSpeed = 0.25f;
    static constexpr float kBeforeHit = 1.0f; // seconds shown before the hit

    // Beside the results card, `side` units from its centre.
    static EndgameReplayPanel* create(wd::Transform* card, GameController* gc, float side);

    void WatchBiggestHit();
    void WatchReplay();
    void OpenSavePrompt();
    // A name for the run's replay: the level and the score.
    static std::string SuggestedName(const GameController& gc);

    void onEnable() override;

private:
    wd::Ref<GameController> gc_;
    wd::Ref<wd::Label> status_;
    wd::Ref<wd::Button> saveButton_;
};
