#pragma once
#include "core/GameTypes.h"
#include "core/IIngameUI.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/input/Pad.h"

#include <cstdint>
#include <string>

class EndgameUIController;
class RateGameUI;
class GameController;
class PowerBar;
namespace wd {
class Button;
class Label;
class UISprite;
} // namespace wd

// The HUD of a run: the launch bar and its buttons, the score and best score, the level's name,
// the coin counter, the bottom groups for placing props and for the run under way (kit, eject),
// the end-of-run count-down, the revival offer, the pause panel, and the results panel it opens
// half a second after the run ends. It follows the run through the controller's state and score
// events and is the IIngameUI provider of the gameplay scene.
//
// Keys: Space holds the launch bar, Left / Right step through the poses, R starts again (also from
// the pause panel), Escape or P pauses and closes the top panel, Y / N answer the revival offer,
// K uses the kit and E ejects; the Doll / Vehicle / Kit buttons beside the launch bar open the
// pickers. A controller: A held (with no button focused) or a trigger swings the power, LB / RB
// pose (while placing props: open the picker of the previous / next place), X kit, Y eject, Select
// again, Start pauses, B goes back; the hints name the buttons once it is used. WRECKDOLL_AUTOLAUNCH=<power> launches by itself
// half a second in, WRECKDOLL_DOLL / WRECKDOLL_VEHICLE / WRECKDOLL_KIT=<item name> pick the cast and WRECKDOLL_POSE=<n> the pose
// (for screenshots).
class IngameUIController : public wd::Component, public IIngameUI {
public:
    // The HUD of `gc`'s run in the current scene.
    static IngameUIController* create(GameController* gc);

    wd::Ref<GameController> gameController;
    PowerBar* pBar = nullptr;
    EndgameUIController* endgameController = nullptr;
    wd::Ref<RateGameUI> rateGame; // the rate prompt over the results
    wd::Ref<wd::GameObject> groupBottomPropPlacing, groupBottomSimulating, groupReady;
    wd::Ref<wd::GameObject> simulating, pause, lightingRevival, endgame, score;
    wd::Ref<wd::GameObject> btnBack, btnOption, levelBonusGroup, btnEditLevel, btnOnlineList, btnEditorList, buttonProp;
    wd::Ref<wd::GameObject> countGroup;
    wd::Ref<wd::Button> btnResume;
    wd::Label* lbScore = nullptr;
    wd::Label* lbBest = nullptr;
    wd::Label* lbMapName = nullptr;
    wd::Label* lbHint = nullptr;
    wd::Label* lbCountCaption = nullptr;
    wd::Label* lbCount = nullptr;
    wd::Label* lbRevivalCount = nullptr;

    void OnGameStateChange(GAMESTATE state);
    void ShowScore(int64_t amount, int64_t total);
    void ShowRevival() override;
    void HideRevival() override;
    void ClickRevival();
    void ClickRevivalNoThanks();
    void ClickPause();
    void ClickResume();
    void ClickRestart();

    void start() override;
    void onDestroy() override;
    void update() override;

private:
    wd::Routine showResultsLater();
    void setHint(const std::string& text);
    void updateHint();
    void showCount(const std::string& text);
    void choosePlacer(int step);

    uint64_t stateListener_ = 0, scoreListener_ = 0;
    float autoLaunch_ = -1;
    bool hintHiddenForPicker_ = false;                       // the run's keys do nothing while a picker is open
    wd::InputDevice hintDevice_ = wd::InputDevice::Keyboard; // whose keys the hint names
    int placerChoice_ = -1; // the place whose picker the controller's shoulder buttons opened last
    wd::RoutineHandle resultsRoutine_ = 0;
    bool adPending_ = false;
};
