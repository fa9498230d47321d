#pragma once
#include "core/IIngameUI.h"
#include "platform/core/Component.h"

#include <string>

class GameController;
namespace wd {
class Label;
}

// The HUD of a run and the player's keys: the launch power swings while Space is held and
// launches on release; Left / Right step through the poses, R starts the run again, P pauses,
// Y / N answer the revival offer; before the launch V and K step through the vehicles and kits
// (none first), during the run E ejects and U uses the kit while there is one. It shows the score, the coins, the count-down and the hints,
// and is the IIngameUI provider of the gameplay scene. WRECKDOLL_AUTOLAUNCH=<power> launches by
// itself half a second in, WRECKDOLL_VEHICLE / WRECKDOLL_KIT=<item name> pick the cast (for
// screenshots).
class IngameUIController : public wd::Component, public IIngameUI {
public:
    // The HUD of `gc`'s run in the current scene.
    static IngameUIController* create(GameController* gc);

    void start() override;
    void onDestroy() override;
    void update() override;
    void ShowRevival() override;
    void HideRevival() override;

    float power() const { return value_; }
    // The item after `current` in a pool of `poolSize`, going through "none" (-1).
    static int nextItem(int current, size_t poolSize);

private:
    std::string statusText(int state) const;
    void launch(GameController* gc, float amount);

    wd::Label* powerLabel_ = nullptr;
    wd::Label* revivalLabel_ = nullptr;
    float value_ = 0;
    int side_ = 0;
    bool down_ = false;
    float autoLaunch_ = -1;
};
