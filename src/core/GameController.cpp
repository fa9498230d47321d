/*
 * Runs a level from spawning to leaving it: builds the cast, drives the game state and time, and
 * hands the results of a run to achievements, statistics, missions and leaderboards. start()
 * spawns the level and startNewGame() the cast; startSimulate() begins the run. The end count then
 * leads to a single revival offer, and a refusal, a run-out offer or a second count leads to
 * endGame(). The handles counter and countRevival are non-zero while their routine is pending.
 * Work that waits across frames compares runNumber_ to notice that its run is gone.
 */
#include "core/GameController.h"

#include "platform/base/Assert.h"

#include "core/Doll.h"
#include "core/GameFlowData.h"
#include "core/GameTimeManager.h"
#include "common/Hook.h"
#include "core/ICustomLevelLoader.h"
#include "core/IGameParticles.h"
#include "core/IIngameCamera.h"
#include "core/IGameSounds.h"
#include "core/IIngameShop.h"
#include "core/IIngameUI.h"
#include "core/ILeaderBoardManager.h"
#include "core/IPanelMission.h"
#include "core/IMenuReturn.h"
#include "core/ISceneLoader.h"
#include "common/ISeasonalMissionController.h"
#include "core/IServicesBridge.h"
#include "core/IUnlockShopItemManager.h"
#include "core/Kit.h"
#include "core/Level.h"
#include "core/RandomHexagon.h"
#include "core/RunReplay.h"
#include "core/StatsManager.h"
#include "core/Vehicle.h"
#include "editor/EditorModeData.h"
#include "platform/base/Log.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"

#include <cmath>

namespace {
// A run's figure as a statistic: what is no number, or below zero, counts as nothing.
int32_t truncInt(float v) { return std::isfinite(v) && v > 0 ? int32_t(std::trunc(std::min(v, 2.0e9f))) : 0; }
} // namespace

// ---- Life of the controller ----

void GameController::onAwake() {
    gFData = GameFlowData::gInstance();
    editorModeData = EditorModeData::Instance();
    lastSelectedPose = 0;
    lastDollID = 0;
    // Minus one stands for no vehicle and no kit. Doll 0 is a real item, the first in its pool.
    lastVehicleID = -1;
    lastKitID = -1;
    lastDollName = "Default Doll";
    lastVehicleName.clear();
    lastKitName.clear();
}

void GameController::start() {
    // Missing game data counts as normal play, here and in endGame().
    const PlayMode mode = gFData ? gFData->currentPlayMode : PlayMode::Normal;
    if (auto* b = boundLevelNormal.get()) b->setActive(mode == PlayMode::Normal);
    if (auto* b = boundLevelEditor.get()) b->setActive(mode != PlayMode::Normal);
    if (mode == PlayMode::Normal) {
        if (gFData) gFData->isFreeTrialItem = false;
        spawnLevel();
    } else {
        spawnCustomLevel();
    }
    // The level has to be there already, because the new game reads its spawn points, bounds and
    // special unlock. The first cast is doll 0 without vehicle or kit.
    startNewGame(0, -1, -1);
    scoreListener_ = score.OnScoreChange.add([this](int64_t amount, int64_t total) { AddTotalLevelScore(amount, total); });
    if (gFData) gFData->ResetFreeTrialList();
}

void GameController::onDestroy() {
    // The listener holds a bare pointer to this controller, so it is taken off before the teardown
    // goes on.
    score.OnScoreChange.remove(scoreListener_);
    MonoSingleton<GameController>::onDestroy();
}

void GameController::spawnLevel() {
    // On every failure currentLevel stays as it was, so the rest of the controller tests it for
    // null before use.
    if (!gFData || !gFData->levelPrefab || !gFData->levelPrefab->prefab.valid()) {
        wd::Log::error("No level to spawn: the catalogue has no level template selected");
        return;
    }
    wd::GameObject* root = wd::instantiate(gFData->levelPrefab->prefab, wd::Vec3(0), wd::Quat(1, 0, 0, 0), &transform());
    Level* level = root->getComponent<Level>();
    if (!level) {
        wd::Log::error("Level template " + gFData->levelPrefab->levelName + " has no Level component");
        return;
    }
    currentLevel.reset(level);
    level->exportPropPlacers();
    level->exportPropViewCam();
    root->setName(level->levelName);
    level->LoadSavedProp();
    propsButton.show(!level->placers.empty());
}

void GameController::spawnCustomLevel() {
    auto* loader = Hook<ICustomLevelLoader>::get();
    // gFData needs no test here: start() takes this path only for a mode other than Normal, which
    // it can have read only from existing game data.
    Level* level = loader ? loader->Load(gFData->currentPlayMode, &transform()) : nullptr;
    if (!level) {
        wd::Log::error("No custom level to play");
        return;
    }
    currentLevel.reset(level);
    // Custom levels do not come from the catalogue, so they all carry the id -1.
    level->levelID = -1;
    propsButton.show(false);
}

// ---- State ----

void GameController::setState(GAMESTATE state) {
    // Setting the same state again is silent: a restart from PREGAME_READY does not call
    // OnStateChange. The field is written before the call, so whoever reads it from there sees the
    // new state.
    if (state == _currentState) return;
    _currentState = state;
    OnStateChange(state);
}

void GameController::normalTime() {
    if (auto* time = GameTimeManager::instance()) time->normalTime();
    else wd::Time::setTimeScale(1);
}

void GameController::stopTime() {
    if (auto* time = GameTimeManager::instance()) time->StopTime();
    else wd::Time::setTimeScale(0);
}

void GameController::setPauseTime(bool on) {
    if (auto* time = GameTimeManager::instance()) time->SetPause(on);
    else wd::Time::setTimeScale(on ? 0 : 1);
}

// ---- Cast ----

std::shared_ptr<ItemTemplate> GameController::getPrefab(const ItemPool& pool, int id) {
    // An id that no item has gives null, and empty slots are passed over. The ids are checked
    // against the positions: the item with id 3 must sit at index 3.
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i] && pool[i]->id == id) {
            WD_ASSERT(size_t(id) == i, "an item's id is its position in its pool");
            return pool[i];
        }
    return nullptr;
}

void GameController::startNewGame(int dollID, int vehicleID, int kitID) {
    // Nothing of the run before may act on this one: its count-downs, its revival sequence, its
    // slow motion, its pause.
    ++runNumber_;
    dollLeftWorld = false;
    // A run given up before its end leaves no replay.
    if (ReplayManager* recorder = replayManager.get(); recorder && recorder->IsRecording) recorder->StopRecord();
    // Both counts stop before time is released, so neither can fire into the new run.
    stopCountEndgame();
    stopCountRevival();
    // Gives the new run its own revival offer; while this is set, an expired end count goes
    // straight to endGame().
    isShowRevival = false;
    setPauseTime(false);
    normalTime();
    if (auto* particles = Hook<IGameParticles>::get()) particles->RemoveAllParticles();
    if (Level* level = currentLevel.get()) {
        level->ResetLevel();
        level->coinsPickedUp = 0;
    }
    // The doll comes first, since createVehicle() moves and poses it and a kit attaches to it.
    // createDoll() still sees the vehicle of the run before; createVehicle() then settles the
    // spawn point and the pose for the new one.
    createDoll(dollID);
    createVehicle(vehicleID);
    createKit(kitID);
    score.reset();
    Level* level = currentLevel.get();
    if (level)
        for (RandomHexagon* layer : {hexaLevel1.get(), hexaLevel2.get(), hexaLevel3.get()})
            if (layer) layer->Reposition(level->xBound, level->yBound);
    showUIs(true);
    // The mission panel comes up again with each new run until the unlock counts as done from the
    // start.
    if (level && level->specialUnlock && level->specialUnlock->amount > 0 && !level->specialUnlock->doneFromStart)
        if (auto* panel = Hook<IPanelMission>::get()) panel->ShowMission(*level->specialUnlock);
    setState(GAMESTATE::PREGAME_READY);
    // Each new run logs this event, so a restart is counted as another load of the level.
    if (gFData && gFData->currentPlayMode == PlayMode::Normal && level)
        if (auto* services = Hook<IServicesBridge>::get())
            services->LogEvent("level_load_" + wd::NumberExtension::Mordify000Number(level->levelOrder));
}

void GameController::moveDollTo(wd::Transform* spawn) {
    if (Doll* doll = currentDoll.get(); doll && spawn) doll->transform().setPosition(spawn->position());
}

void GameController::createDoll(int id) {
    std::string prefix;
    if (Doll* old = currentDoll.get()) {
        // The successor inherits the pose and the prefix it was loaded with. With no doll before,
        // the prefix is empty and the last selected pose stands.
        lastSelectedPose = old->currentPose;
        prefix = old->savedPrefix;
        old->gameObject().destroy();
        currentDoll.reset();
    }
    // The old doll is already gone at this point, so an unknown id leaves the game without a doll;
    // the remembered id and name stay those of the last doll that was built.
    auto item = gFData ? getPrefab(gFData->dollPoolPrefab, id) : nullptr;
    if (!item) {
        wd::Log::error("No doll template with id " + std::to_string(id));
        return;
    }
    wd::GameObject* root = wd::instantiate(item->prefab, wd::Vec3(0), wd::Quat(1, 0, 0, 0));
    Doll* doll = root->getComponent<Doll>();
    if (!doll) {
        wd::Log::error("Doll template " + item->itemName + " has no Doll component");
        root->destroy();
        return;
    }
    currentDoll.reset(doll);
    if (gFData && gFData->currentPlayMode != PlayMode::Normal) {
        // The change is made on this instance, so the template keeps its own break forces for
        // normal play.
        doll->partBreakForce = 1000000;
        doll->partJointBreakForce = 1000000;
    }
    root->setName("Doll");
    createGDLinks(&root->transform());
    Level* level = currentLevel.get();
    // The vehicle decides both the spawn point and whether the push marker shows: a doll without
    // one is pushed directly.
    const bool withVehicle = currentVehicle.get() != nullptr;
    if (level) moveDollTo(level->spawnPoint(withVehicle));
    if (auto* push = doll->pushStart.get()) push->setActive(!withVehicle);
    doll->loadPose(prefix, lastSelectedPose, false);
    // The old kit was attached to the doll just destroyed, so it is built again for the new one.
    // Within startNewGame() the requested kit then replaces it.
    createKit(lastKitID);
    root->setParent(&gameObject(), true);
    lastDollID = id;
    lastDollName = doll->itemName;
}

void GameController::createVehicle(int id) {
    if (Vehicle* old = currentVehicle.get()) {
        // The pose index counts within the vehicle's own poses. Restarting with the same vehicle
        // keeps it, while changing from one vehicle to another, or to none, begins at pose 0.
        if (id != lastVehicleID) lastSelectedPose = 0;
        old->gameObject().destroy();
        currentVehicle.reset();
    }
    lastVehicleID = id;
    Doll* doll = currentDoll.get();
    Level* level = currentLevel.get();
    // A negative id means no vehicle: the doll goes to the spawn point for dolls alone and gets
    // its push marker back.
    if (id < 0) {
        if (level) moveDollTo(level->spawnPoint(false));
        if (doll)
            if (auto* push = doll->pushStart.get()) push->setActive(true);
        lastVehicleName.clear();
    } else {
        auto item = gFData ? getPrefab(gFData->vehiclePoolPrefab, id) : nullptr;
        wd::GameObject* root = item ? wd::instantiate(item->prefab, wd::Vec3(0), wd::Quat(1, 0, 0, 0)) : nullptr;
        Vehicle* vehicle = root ? root->getComponent<Vehicle>() : nullptr;
        // One test covers an unknown id, a failed spawn and a template without the component. An
        // object that was spawned for nothing is destroyed again.
        if (!vehicle) {
            wd::Log::error("No vehicle template with id " + std::to_string(id));
            if (root) root->destroy();
        } else {
            currentVehicle.reset(vehicle);
            createGDLinks(&root->transform());
            wd::Transform* spawn = level ? level->spawnPoint(true) : nullptr;
            // Doll and vehicle are put at the same position. How the doll sits on the vehicle
            // therefore comes from the templates and the pose loaded below.
            moveDollTo(spawn);
            if (spawn) root->transform().setPosition(spawn->position());
            if (doll)
                if (auto* push = doll->pushStart.get()) push->setActive(false);
            root->setName("Vehicle");
            root->setParent(&gameObject(), true);
            lastVehicleName = vehicle->itemName;
        }
    }
    if (doll) {
        // The pose waits until the vehicle is settled, because the vehicle's prefix selects the
        // set of poses. When no vehicle could be built, the "NoVehicle" set applies.
        Vehicle* vehicle = currentVehicle.get();
        doll->loadPose(vehicle ? vehicle->prefix : std::string("NoVehicle"), lastSelectedPose, true);
    }
}

void GameController::createKit(int id) {
    if (Kit* old = currentKit.get()) {
        old->gameObject().destroy();
        currentKit.reset();
    }
    // Remembered for -1 as well, so that createDoll() rebuilds the same kit, or none, for the next
    // doll.
    lastKitID = id;
    if (id < 0) {
        lastKitName.clear();
        return;
    }
    auto item = gFData ? getPrefab(gFData->kitPoolPrefab, id) : nullptr;
    wd::GameObject* root = item ? wd::instantiate(item->prefab, wd::Vec3(0), wd::Quat(1, 0, 0, 0)) : nullptr;
    Kit* kit = root ? root->getComponent<Kit>() : nullptr;
    if (!kit) {
        wd::Log::error("No kit template with id " + std::to_string(id));
        if (root) root->destroy();
        return;
    }
    currentKit.reset(kit);
    kit->Attach(currentDoll.get());
    lastKitName = kit->itemName;
}

void GameController::createGDLinks(wd::Transform* t) {
    if (!t) return;
    // Links each detector to the one on its direct parent. With detectors on A, its child B and
    // B's child C, A gets B and B gets C; if B has none, C is linked to no one.
    for (GroundDetector* detector : t->gameObject().getComponentsInChildren<GroundDetector>(true)) {
        wd::GameObject* parent = detector->gameObject().parent();
        if (!parent) continue;
        if (GroundDetector* up = parent->getComponent<GroundDetector>()) up->AddLink(detector);
    }
}

void GameController::placeProp(int id, PropPlacer* propPlacer) {
    if (!propPlacer) return;
    Prop* prop = nullptr;
    if (auto item = gFData ? getPrefab(gFData->propPoolPrefab, id) : nullptr) {
        wd::GameObject* root = wd::instantiate(item->prefab, wd::Vec3(0), wd::Quat(1, 0, 0, 0));
        prop = root->getComponent<Prop>();
        if (!prop) root->destroy();
    }
    // An id without a usable template still reaches the placer, as null; the naming and parenting
    // below are for a real prop only.
    propPlacer->PlaceProp(prop);
    if (!prop) return;
    Level* level = currentLevel.get();
    // The name ends in the placer's index: a prop named "Crate" on placer 2 becomes "Crate2".
    // Without a level the ending is -1.
    prop->gameObject().setName(prop->itemName + std::to_string(level ? level->placerIndex(propPlacer) : -1));
    prop->gameObject().setParent(&gameObject(), true);
}

void GameController::nextPose() {
    if (Doll* doll = currentDoll.get()) doll->nextPose();
}

void GameController::prevPose() {
    if (Doll* doll = currentDoll.get()) doll->prevPose();
}

void GameController::selectDolls() {
    if (auto* shop = Hook<IIngameShop>::get()) shop->Open(SHOP_TYPE::DOLL);
}

void GameController::selectVehicles() {
    if (auto* shop = Hook<IIngameShop>::get()) shop->Open(SHOP_TYPE::VEHICLE);
}

void GameController::selectKits() {
    if (auto* shop = Hook<IIngameShop>::get()) shop->Open(SHOP_TYPE::KIT);
}

void GameController::selectProps() {
    if (auto* camera = Hook<IIngameCamera>::get()) {
        camera->setPropsView(true);
        camera->setMapView(true);
    }
    // The placers are shown only during PREGAME_PROPS; readySimulate() saves their props and hides
    // them again.
    if (Level* level = currentLevel.get()) level->showPropPlacers();
    setState(GAMESTATE::PREGAME_PROPS);
}

// Ends the placing of props begun in selectProps(). The run itself starts later, in
// startSimulate().
void GameController::readySimulate() {
    Level* level = currentLevel.get();
    if (level) level->SavePropPlacerData();
    if (auto* camera = Hook<IIngameCamera>::get()) camera->setPropsView(false);
    if (level) level->hidePropPlacers();
    setState(GAMESTATE::PREGAME_READY);
}

void GameController::ClearProps() {
    if (Level* level = currentLevel.get()) level->clearProps();
}

void GameController::trialUnlockItem(const UnlockableByPlayShopItem& item) {
    // The count stops even for an item type that cannot be tried, which then leaves the cast as it
    // is.
    stopCountEndgame();
    const bool doll = item.type == UnlockableByPlayShopItemType::DOLL;
    if (!doll && item.type != UnlockableByPlayShopItemType::VEHICLE) return;
    // A second trial before a restart keeps the cast the player chose, not the first trial's.
    if (!castBeforeTrial_) castBeforeTrial_ = Cast{lastDollID, lastVehicleID, lastKitID};
    // Only the tried item changes; the other two parts of the cast carry over from the last run.
    if (doll) startNewGame(item.id, lastVehicleID, lastKitID);
    else startNewGame(lastDollID, item.id, lastKitID);
}

// ---- The run ----

void GameController::startSimulate(float amount) {
    Doll* doll = currentDoll.get();
    Vehicle* vehicle = currentVehicle.get();
    Kit* kit = currentKit.get();
    // The vehicle may be null, for a doll that starts without one; the doll takes the launch
    // strength either way.
    if (doll) doll->StartSimulate(amount, vehicle);
    if (Level* level = currentLevel.get()) level->StartSimulateStaticObject();
    if (kit) kit->StartSimulate(doll);
    useKitButton.show(kit != nullptr);
    ejectButton.show(vehicle != nullptr);
    setState(GAMESTATE::SIMULATING);
    // Recording starts once the whole cast is in motion. endGame() closes it, and startNewGame()
    // drops a recording that never got that far.
    RunReplay::startRecording(*this);
    if (gFData) gFData->ResetFreeTrialList();
}

void GameController::Eject() {
    wd::Log::debug("Call Eject");
    if (Doll* doll = currentDoll.get()) doll->eject();
}

void GameController::UseKit() {
    Kit* kit = currentKit.get();
    // A missing kit counts as having no uses left, so the button goes away in both cases.
    const int left = kit ? kit->useKit() : 0;
    useKitButton.show(left > 0);
}

void GameController::resetSimulate() {
    // A hold left by a revival advertisement must not stall the offer of the next run.
    holdRevivalCount = false;
    stopCountEndgame();
    stopCountRevival();
    // After a free trial the player's own doll, vehicle and kit come back.
    const Cast cast = castBeforeTrial_.value_or(Cast{lastDollID, lastVehicleID, lastKitID});
    // The saved cast is used once. A player with vehicle 2 who tried vehicle 5 gets 2 back; later
    // restarts then repeat 2 from lastVehicleID.
    castBeforeTrial_.reset();
    startNewGame(cast.dollID, cast.vehicleID, cast.kitID);
}

void GameController::startCountEndGame() {
    // The flag outlasts the routine, so a doll that keeps reporting rest cannot start a second
    // count. stopCountEndgame() clears it.
    if (counting) return;
    counting = true;
    lbCount.show(true);
    if (counter) stopRoutine(counter);
    counter = startRoutine(countEndGame());
}

wd::Routine GameController::countEndGame() {
    lbCount.set("");
    // The whole count takes 0.5 + 3 × 1 = 3.5 seconds.
    co_await wd::realSeconds(0.5);
    for (const char* n : {"3", "2", "1"}) {
        lbCount.set(n);
        lbCount.popIn();
        co_await wd::realSeconds(1.0);
    }
    lbCount.show(false);
    // The offer is made to a player who can answer it: after the pause, if one is on.
    if (!isShowRevival) co_await wd::until([this] { return !paused(); });
    // The handle is cleared before going on: endGame() calls stopCountEndgame(), which would
    // otherwise stop the routine that is still running this line.
    counter = 0;
    countEndGameDone();
}

// `counting` stays set: the resting doll does not start the count again.
void GameController::countEndGameDone() {
    lbCount.show(false);
    // The first expired count of a run makes the revival offer; a later one, after a revival, ends
    // the run.
    if (isShowRevival) endGame();
    else showRevival();
}

void GameController::skipCountEndGame() {
    // The handle also stays set during the wait for the end of a pause, so the pause is tested
    // separately. Without a running count the call does nothing.
    if (!counter || paused()) return;
    stopRoutine(counter);
    counter = 0;
    countEndGameDone();
}

// Works with or without a running count. Clearing the flag is what lets the next rest start a new
// count.
void GameController::stopCountEndgame() {
    counting = false;
    if (counter) stopRoutine(counter);
    counter = 0;
    lbCount.show(false);
}

void GameController::showRevival() {
    if (isShowRevival) return;
    // Stays set after the offer is gone, until startNewGame(), which limits a run to one offer.
    isShowRevival = true;
    // This hides the offer and restores normal time, so it has to come before the panel is shown
    // and time is stopped.
    stopCountRevival();
    countRevival = startRoutine(countRevivalRoutine());
    if (auto* hud = Hook<IIngameUI>::get()) hud->ShowRevival();
    stopTime();
}

wd::Routine GameController::countRevivalRoutine() {
    lbCount.show(true);
    lbCount.set("");
    // Time stands still during the offer, so the count waits in real seconds: 1 + 3 × 1 = 4, plus
    // however long an advertisement holds it.
    co_await wd::realSeconds(1.0);
    for (const char* n : {"3", "2", "1"}) {
        lbCount.set(n);
        lbCount.popIn();
        co_await wd::realSeconds(1.0);
        // While the revival advertisement plays, the offer waits for its answer.
        co_await wd::until([this] { return !holdRevivalCount; });
    }
    // Cleared first, because endGame() calls stopCountRevival(), which would otherwise stop this
    // very routine.
    countRevival = 0;
    hideRevival();
    endGame();
}

// Hides the offer and returns to normal time even when no count is running. A caller that wants
// time stopped must do so afterwards.
void GameController::stopCountRevival() {
    if (countRevival) stopRoutine(countRevival);
    countRevival = 0;
    hideRevival();
}

void GameController::hideRevival() {
    // The end count and the offer share this label, so hiding one hides the figures of the other.
    lbCount.show(false);
    if (auto* hud = Hook<IIngameUI>::get()) hud->HideRevival();
    normalTime();
}

void GameController::noThanksRevival() {
    hideRevival();
    // The offer's routine is still running here; endGame() stops it through stopCountRevival().
    endGame();
}

wd::Task<> GameController::Revival() {
    // Only an offer that is up can be taken: an advertisement that ends after the offer ran out
    // revives nothing.
    if (!countRevival) co_return;
    // The controller may be destroyed during a wait. This reference then turns false, and it has
    // to be tested before any member is read.
    wd::Ref<GameController> self(this);
    // A restart raises runNumber_, so a copy that no longer matches shows that the doll on stage
    // belongs to another run.
    const uint64_t run = runNumber_;
    // Every wait may outlive the run: a reset or a new run ends the sequence.
    auto sameRun = [&] { return self && runNumber_ == run && _currentState != GAMESTATE::POSTGAME; };
    stopCountRevival();
    // The count that brought the offer ran out; the revived doll counts down again at its next rest.
    stopCountEndgame();
    // A destroyed controller ends this wait too, and the test after the next one then leaves the
    // sequence. From here the thunder comes after 0.5 seconds, the lightning after 1 and the push
    // after 1.2.
    co_await wd::until([&] { return !self || !paused(); });
    co_await wd::realSeconds(0.5);
    if (!sameRun()) co_return;
    if (PlayerPersistentData::soundOn())
        if (auto* sounds = Hook<IGameSounds>::get()) sounds->PlaySound("thunder", hipPosition());
    co_await wd::realSeconds(0.5);
    if (!sameRun()) co_return;
    if (auto* particles = Hook<IGameParticles>::get()) particles->showLightning(hipPosition());
    co_await wd::realSeconds(0.2);
    if (!sameRun()) co_return;
    // The doll is looked up only now, as it may have changed during the waits.
    if (Doll* doll = currentDoll.get()) {
        doll->RandomPushUp();
        doll->ShowBoneAll();
    }
}

wd::Vec3 GameController::hipPosition() const {
    Doll* doll = currentDoll.get();
    DollPart* hip = doll ? doll->findPart("Hip") : nullptr;
    // Without a doll or a hip the effects play at the world's origin.
    return hip ? hip->transform().position() : wd::Vec3(0);
}

void GameController::endGame() {
    // A run ends once: a second end (a late refuse click, a late advertisement) would feed the
    // statistics, missions and leaderboards twice.
    if (_currentState == GAMESTATE::POSTGAME) return;
    stopCountEndgame();
    stopCountRevival();
    Doll* doll = currentDoll.get();
    Vehicle* vehicle = currentVehicle.get();
    Level* level = currentLevel.get();
    // The doll is frozen before its figures are read, and the recording closes before the summary
    // of the run is made.
    if (doll) doll->FreezeDoll();
    RunReplay::stopRecording(*this);
    // Reads the cast and the score of the finished run, so it must come before anything that
    // replaces them. WatchReplay() passes this summary on.
    SetDismountData();
    showUIs(true);
    if (level && level->specialUnlock) level->specialUnlock->AddUnlock(score.totalScore, lastVehicleID != -1);
    AddUnlockItem();
    // An end reached during a pause also replaces the state kept for the return, so the finished
    // run cannot be resumed.
    if (_currentState == GAMESTATE::PAUSE) prevPause = GAMESTATE::POSTGAME;
    setState(GAMESTATE::POSTGAME);

    const bool normal = !gFData || gFData->currentPlayMode == PlayMode::Normal;
    const int32_t vehicleBreaks = vehicle ? vehicle->totalBreaks : 0;
    if (normal && gFData && doll) {
        gFData->UpdateAchievement(ACHIEVEMENT_ID::COMPLETEDISMOUNT, 1);
        gFData->UpdateAchievement(ACHIEVEMENT_ID::SCOREPOINTS, score.totalScore);
        gFData->UpdateAchievement(ACHIEVEMENT_ID::BREAKBONETIMES, int64_t(doll->listBreakPart.size()));
        gFData->UpdateAchievement(ACHIEVEMENT_ID::DISMEMBERPARTS, int64_t(doll->listTearedPart.size()));
        // Air time is rounded and flips are cut: 3.5 seconds count as 4 and 2.5 as 2, while 2.9
        // flips count as 2.
        gFData->UpdateAchievement(ACHIEVEMENT_ID::ONAIRFOR, wd::roundHalfEven(doll->TotalAirTime));
        gFData->UpdateAchievement(ACHIEVEMENT_ID::DOFLIPS, int64_t(std::trunc(doll->TotalFlipCount)));
        gFData->UpdateAchievement(ACHIEVEMENT_ID::BREAKVEHICLEPARTS, vehicleBreaks);
    }
    if (normal && doll)
        if (auto* missions = Hook<ISeasonalMissionController>::get()) {
            missions->AddMissionProgress(HalloweenMissionType::TotalScore, float(score.totalScore));
            missions->AddMissionProgress(HalloweenMissionType::BreakBone, float(doll->listBreakPart.size()));
            missions->AddMissionProgress(HalloweenMissionType::DismountTime, 1);
            // Missions take flips and air time with their fractions, unlike the achievements
            // above.
            missions->AddMissionProgress(HalloweenMissionType::DoFlip, doll->TotalFlipCount);
            missions->AddMissionProgress(HalloweenMissionType::OnAir, doll->TotalAirTime);
            missions->AddMissionProgress(HalloweenMissionType::BreakVehiclePart, float(vehicleBreaks));
        }
    UpdateStat();
    if (gFData) gFData->ResetFreeTrialList();
    // Cleared first, so that a run which submits nothing does not show the result of the run
    // before.
    lastSubmission.reset();
    if (normal && level)
        if (auto* boards = Hook<ILeaderBoardManager>::get()) {
            // During a season lock nothing is sent; a submission marked Locked is kept in its
            // place, with the level and the score.
            if (boards->CheckSeasonLock())
                lastSubmission = ScoreSubmission{"", level->levelName, score.totalScore, ScoreSubmission::State::Locked};
            else lastSubmission = boards->SubmitScore(level->levelName, score.totalScore);
        }
}

bool GameController::endIfOutsideWorld(wd::Vec3 hipAt) {
    Level* level = currentLevel.get();
    // Only a running simulation can end this way. False means that this call ended nothing, even
    // if the doll is outside after the run.
    if (_currentState != GAMESTATE::SIMULATING || !level || !level->outsideWorld(hipAt)) return false;
    wd::Log::info("The doll left the level");
    // Must be set before endGame(), whose UpdateStat() reads it to leave out the distance, flips,
    // air time and speed.
    dollLeftWorld = true;
    endGame();
    return true;
}

void GameController::SetDismountData() {
    Doll* doll = currentDoll.get();
    Level* level = currentLevel.get();
    std::vector<wd::SharedString> props;
    if (level)
        for (PropPlacer* placer : level->placers) {
            Prop* prop = placer->currentProp.get();
            // An empty placer adds an empty name, so that the position in the list still tells
            // which placer a prop belongs to.
            props.emplace_back(prop ? prop->itemName : std::string());
        }
    // Custom levels have no name of their own here: their summary carries none.
    std::optional<std::string> levelName;
    if (level && !level->levelName.empty()) levelName = level->levelName;
    DismountData data(wd::nrbf::DateTime::nowLocal(), levelName, lastDollName, lastVehicleName,
                      doll ? doll->savedPrefix : std::string(), doll ? doll->currentPose : 0, lastKitName, props, {},
                      float(score.totalScore));
    // The copy for the replays is taken first, because the move below gives the contents away.
    if (ReplaysData* replays = ReplaysData::Instance()) replays->DismountData = data;
    lastDismount = std::move(data);
}

void GameController::AddUnlockItem() {
    Level* level = currentLevel.get();
    if (!level || level->unlockItem.empty()) return;
    auto* shop = Hook<IUnlockShopItemManager>::get();
    if (!shop) return;
    // A score above 2000 passes on the range 0.8 to 1.2; 2000 or less passes on a tenth of it,
    // 0.08 to 0.12.
    const float m = score.totalScore > 2000 ? 1.0f : 0.1f;
    for (const UnlockableByPlayShopItem& item : level->unlockItem) {
        // Items that can already be unlocked are passed over. The first other one takes the
        // progress, and the return leaves the rest for later runs.
        if (shop->CanUnlockItem(item)) continue;
        shop->AddUnlockItem(item, 0.8f * m, 1.2f * m);
        return;
    }
}

void GameController::UpdateStat() {
    // Custom levels leave the statistics alone, so they cannot set records.
    if (gFData && gFData->currentPlayMode != PlayMode::Normal) return;
    Doll* doll = currentDoll.get();
    if (!doll) return;
    StatsManager::add("STAT_totalDismount", 1);
    StatsManager::CheckBestScore(int32_t(score.totalScore));
    StatsManager::CheckMaxBoneBreak(doll->totalBoneBreaks);
    StatsManager::add("STAT_totalBoneBreaks", doll->totalBoneBreaks);
    StatsManager::add("STAT_totalheadBreaks", doll->totalHeadBreaks);
    StatsManager::add("STAT_totalspineBreaks", doll->totalSpineBreak);
    StatsManager::add("STAT_totalarmsBreaks", doll->totalArmBreak);
    StatsManager::add("STAT_totallegsBreaks", doll->totalLegBreak);
    StatsManager::add("STAT_totalDismemberments", doll->totalDismemberments);
    if (Vehicle* vehicle = currentVehicle.get()) StatsManager::add("STAT_vehicleBreaks", vehicle->totalBreaks);
    // A doll that left the level was measured falling through nothing: its distance, air time,
    // flips and speed say nothing about the run.
    if (dollLeftWorld) return;
    // Each figure is offered as a record and, apart from speed, also added to a running total.
    // Fractions are cut for every run, so three runs of 1.9 add 3 to a total, not 5.
    StatsManager::CheckMaxDistance(truncInt(doll->TotalDistance));
    StatsManager::add("STAT_totalDistance", truncInt(doll->TotalDistance));
    StatsManager::CheckMaxFlip(truncInt(doll->TotalFlipCount));
    StatsManager::add("STAT_totalFlip", truncInt(doll->TotalFlipCount));
    StatsManager::CheckMaxAirTime(truncInt(doll->TotalAirTime));
    StatsManager::add("STAT_totalAirTime", truncInt(doll->TotalAirTime));
    StatsManager::CheckMaxSpeed(truncInt(doll->maxVelocity));
}

// Called through the score listener added in start(). Only the single amount matters, since the
// level keeps its own sum; custom levels collect none.
void GameController::AddTotalLevelScore(int64_t amount, int64_t) {
    if (gFData && gFData->currentPlayMode != PlayMode::Normal) return;
    if (Level* level = currentLevel.get()) level->AddTotalLevelScore(amount);
}

void GameController::pauseGame() {
    // A second pause must not make the pause its own state to return to.
    if (_currentState == GAMESTATE::PAUSE) return;
    // Kept before setState() overwrites it; resumeGame() goes back to this state.
    prevPause = _currentState;
    setPauseTime(true);
    setState(GAMESTATE::PAUSE);
}

void GameController::resumeGame() {
    // A run that ended while paused stays ended.
    if (_currentState == GAMESTATE::PAUSE) setState(prevPause);
    // Time takes what it would have had without the pause: stopped while the revival offer is up.
    setPauseTime(false);
}

void GameController::showUIs(bool flag) {
    UIs.show(flag);
    if (UIButtonCoin* coins = UIButtonCoin::gInstance()) coins->ShowButton(flag);
}

// ---- Exits ----

void GameController::loadMenu() {
    // Without a registered loader the scene is loaded directly by name; the editor and the replay
    // do the same.
    if (auto* loader = Hook<ISceneLoader>::get()) loader->LoadMenu();
    else wd::Engine::current().scenes().loadScene("menu");
}

void GameController::toLevels() {
    // Time is released before leaving, because the time scale is set for the engine as a whole and
    // not for this scene. The page to return to is chosen before the menu loads.
    setPauseTime(false);
    normalTime();
    if (auto* pages = Hook<IMenuReturn>::get()) pages->ReturnToLevelList();
    loadMenu();
}

void GameController::toMenu() {
    setPauseTime(false);
    normalTime();
    if (auto* pages = Hook<IMenuReturn>::get()) pages->ReturnToMainMenu();
    loadMenu();
}

void GameController::ClickToMenu() {
    if (auto* pages = Hook<IMenuReturn>::get()) pages->ReturnToMainMenu();
    loadMenu();
}

void GameController::ClickToLevelEditorList() {
    if (auto* pages = Hook<IMenuReturn>::get()) pages->ReturnToCustomLevels();
    loadMenu();
}

void GameController::ClickOnlineList() {
    setPauseTime(false);
    normalTime();
    if (auto* pages = Hook<IMenuReturn>::get()) pages->ReturnToOnlineLevels();
    loadMenu();
}

void GameController::ClickEditLevel() {
    if (auto* loader = Hook<ISceneLoader>::get()) loader->LoadEditor();
    else wd::Engine::current().scenes().loadScene("editor");
}

void GameController::ClickReplay() { WatchReplay(0, 1); }

void GameController::WatchReplay(float startTime, float speed) {
    ReplaysData* list = ReplaysData::Instance();
    // Without a finished recording there is nothing to show, and the player stays in this scene.
    if (!list || !list->lastReplay) return;
    // The replay scene finds its recording, the summary from the last endGame(), the start time
    // and the speed here, so this is filled in before that scene loads.
    list->watching = ReplaysData::Watch{list->lastReplay, lastDismount, "", "gameplay", startTime, speed};
    setPauseTime(false);
    normalTime();
    if (auto* loader = Hook<ISceneLoader>::get()) loader->LoadReplay();
    else wd::Engine::current().scenes().loadScene("replay");
}

void GameController::ClickOption() {
    // One button both opens and closes the panel, and the flag remembers which comes next.
    isShowOption = !isShowOption;
    panelOption.show(isShowOption);
}
