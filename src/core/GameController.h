#pragma once
#include "common/DismountData.h"
#include "core/GameTypes.h"
#include "core/ILeaderBoardManager.h"
#include "core/InstantiateObject.h"
#include "core/LabelLink.h"
#include "core/Score.h"
#include "common/Singleton.h"
#include "core/UnlockableByPlayShopItem.h"
#include "platform/base/Event.h"
#include "platform/core/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class Doll;
class Vehicle;
class Kit;
class Level;
class PropPlacer;
class RandomHexagon;
class GameFlowData;
class EditorModeData;
class ReplayManager;

// Drives one gameplay scene: spawns the level, builds the run's cast, moves the run through its
// states, launches it, ends it when the doll rests (after one revival offer) and hands the results
// to everything that keeps score.
class GameController : public MonoSingleton<GameController> {
public:
    static GameController* instance() { return Instance(); }

    wd::Ref<Doll> currentDoll;
    wd::Ref<Vehicle> currentVehicle;
    wd::Ref<Level> currentLevel;
    wd::Ref<Kit> currentKit;
    ToggleLink propsButton, useKitButton, ejectButton;
    Score score;
    int32_t lastSelectedPose = 0;
    int32_t lastDollID = 0, lastVehicleID = -1, lastKitID = -1;
    std::string lastDollName = "Default Doll", lastVehicleName, lastKitName;
    GameFlowData* gFData = nullptr;
    wd::Ref<ReplayManager> replayManager; // records each run from its launch to its end
    EditorModeData* editorModeData = nullptr;
    wd::Ref<RandomHexagon> hexaLevel1, hexaLevel2, hexaLevel3; // the background shape layers
    ToggleLink UIs;
    wd::Ref<wd::GameObject> boundLevelNormal, boundLevelEditor;
    LabelLink lbCount;
    bool counting = false;
    wd::RoutineHandle counter = 0;
    bool isShowRevival = false;
    wd::RoutineHandle countRevival = 0;
    bool holdRevivalCount = false; // set while the revival advertisement plays
    GAMESTATE prevPause = GAMESTATE::JUST_LOADED;
    wd::Event<GAMESTATE> OnStateChange;
    bool isShowOption = false;
    ToggleLink panelOption;

    GAMESTATE State() const { return _currentState; }
    void setState(GAMESTATE state);

    void startNewGame(int dollID, int vehicleID, int kitID);
    void createDoll(int id);
    void createVehicle(int id);
    void createKit(int id);
    void placeProp(int id, PropPlacer* propPlacer);
    static std::shared_ptr<ItemTemplate> getPrefab(const ItemPool& pool, int id);
    static void createGDLinks(wd::Transform* t);
    void nextPose();
    void prevPose();
    void selectDolls();
    void selectVehicles();
    void selectKits();
    void selectProps();
    void readySimulate();
    void ClearProps();
    void trialUnlockItem(const UnlockableByPlayShopItem& item);

    void startSimulate(float amount);
    void Eject();
    void UseKit();
    void ClickResetSimulate() { resetSimulate(); }
    void resetSimulate();
    void startCountEndGame();
    void stopCountEndgame();
    // The player does not wait for the count-down: what comes after it comes now.
    void skipCountEndGame();
    void showRevival();
    void hideRevival();
    void noThanksRevival();
    void stopCountRevival();
    wd::Task<> Revival();
    void endGame();
    // Ends the run at once when the doll at `hipAt` has left the level (out through a gap, over a
    // wall): nothing there can bring it to rest. True if it did.
    bool endIfOutsideWorld(wd::Vec3 hipAt);
    // Whether this run's doll left the level; its motion figures then stay out of the statistics.
    bool dollLeftWorld = false;
    void SetDismountData();
    void AddUnlockItem();
    void UpdateStat();
    void AddTotalLevelScore(int64_t amount, int64_t total);
    void pauseGame();
    void resumeGame();
    void showUIs(bool flag);

    void toLevels();
    void toMenu();
    void ClickToMenu();
    void ClickToLevelEditorList();
    void ClickOnlineList();
    void ClickEditLevel();
    void ClickReplay();
    // Opens the replay scene on the last run's recording from `startTime`, at `speed`.
    void WatchReplay(float startTime, float speed);
    void ClickOption();

    // The summary of the last finished run (also handed to the replay list).
    std::optional<DismountData> lastDismount;
    // The last run's way to the leaderboards (Normal mode on a built-in level), for the results.
    std::optional<ScoreSubmission> lastSubmission;

    wd::Vec3 hipPosition() const;

    void start() override;
    void onDestroy() override;

protected:
    void onAwake() override;

private:
    wd::Routine countEndGame();
    void countEndGameDone();
    wd::Routine countRevivalRoutine();
    void spawnLevel();
    void spawnCustomLevel();
    void moveDollTo(wd::Transform* spawn);
    bool paused() const { return _currentState == GAMESTATE::PAUSE; }
    static void normalTime();
    static void stopTime();
    static void setPauseTime(bool on);
    static void loadMenu();

    GAMESTATE _currentState = GAMESTATE::JUST_LOADED;
    uint64_t scoreListener_ = 0;
    // Counts the runs of this scene: the revival sequence of a run that was reset stops there.
    uint64_t runNumber_ = 0;
    // The player's own cast while a free trial replaces part of it; the trial ends at the next restart.
    struct Cast {
        int dollID, vehicleID, kitID;
    };
    std::optional<Cast> castBeforeTrial_;
};
