#pragma once
#include "core/GameTypes.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <deque>
#include <string>

class GameController;
namespace wd {
class Label;
}

// Labelled pop-ups as points arrive ("+100 AIR", "BONE BREAK +40", "DISMEMBER +281"), so a player
// sees why the score rises. A stack under the top of the screen: the newest on top, the older ones
// sliding down a line to make room (never over each other), each fading over its life in unscaled
// time (slow motion and pause do not hold them). A dark outline reads on a pale sky as on the
// ground. Hits that keep coming add up in one "DAMAGE" pop-up.
class ScorePopups : public wd::Component {
public:
    static ScorePopups* create(GameController* gc);

    float lifetime = 1.6f;    // seconds of unscaled time
    float damageMerge = 0.5f; // hits this close together share one pop-up
    size_t maxShown = 5;
    float lineHeight = 40; // the stack's spacing: taller than a pop-up at its largest

    static std::string labelFor(SCORE_TYPE type, int64_t amount);
    void OnScoreAdded(int64_t amount, SCORE_TYPE type);
    // The pop-ups on screen, newest first.
    std::vector<std::string> shownTexts() const;

    void start() override;
    void onDestroy() override;
    void update() override;

private:
    struct Popup {
        wd::Label* label;
        SCORE_TYPE type;
        int64_t amount;
        float age;
        float y; // where it is in the stack, sliding to its line
    };
    void clear();
    void layout(float dt);

    GameController* gc_ = nullptr;
    std::deque<Popup> popups_;
    uint64_t listener_ = 0;
    uint64_t stateListener_ = 0;
};
