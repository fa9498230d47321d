#include "common/Hook.h"
#include "GameFixture.h"
#include "content/LevelBuilder.h"
#include "core/IMenuReturn.h"
#include "core/IAchievementService.h"
#include "core/ICustomLevelLoader.h"
#include "core/ILeaderBoardManager.h"
#include "common/ISeasonalMissionController.h"
#include "core/IServicesBridge.h"
#include "core/IUnlockShopItemManager.h"
#include "core/Kit.h"
#include "core/Level.h"
#include "core/StatsManager.h"
#include "core/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "replay/ReplaysData.h"

using namespace wdtest;

namespace {

// Stands in for the subsystems built later, logging each call in order.
struct LaterParts : IAchievementService,
                    ISeasonalMissionController,
                    ILeaderBoardManager,
                    IServicesBridge,
                    IUnlockShopItemManager {
    CallLog& log;
    // Answer given to the controller when it asks whether the season is closed.
    bool seasonLocked = false;
    // False means the item still needs progress: the controller goes on to AddUnlockItem after a
    // false answer and stops after a true one.
    bool canUnlockAll = false;
    // Tests create this object before play(), so calls made while the level loads, such as the
    // level_load event, are logged as well.
    explicit LaterParts(CallLog& l) : log(l) {
        Hook<IAchievementService>::set(this);
        Hook<ISeasonalMissionController>::set(this);
        Hook<ILeaderBoardManager>::set(this);
        Hook<IServicesBridge>::set(this);
        Hook<IUnlockShopItemManager>::set(this);
    }
    // The game's own seasonal missions come with the long-lived objects that play() boots; the
    // stand-in takes their slot back.
    void afterBoot() { Hook<ISeasonalMissionController>::set(this); }
    // The hooks outlive this object, which sits on a test's stack, so each slot taken in the
    // constructor has to be given up here.
    ~LaterParts() override {
        Hook<IAchievementService>::clear(this);
        Hook<ISeasonalMissionController>::clear(this);
        Hook<ILeaderBoardManager>::clear(this);
        Hook<IServicesBridge>::clear(this);
        Hook<IUnlockShopItemManager>::clear(this);
    }
    // Writes the id and the amount, so id 1 with 1234 becomes "ach1=1234".
    void UpdateAchievement(ACHIEVEMENT_ID id, int64_t amount) override {
        log.add("ach" + std::to_string(int32_t(id)) + "=" + std::to_string(amount));
    }
    void TakeAchievement(ACHIEVEMENT_ID) override {}
    int32_t CountComplete() override { return 0; }
    // The amount is cut to a whole number, so a fraction does not show in the log: 0.9 would
    // appear as 0.
    void AddMissionProgress(HalloweenMissionType type, float amount) override {
        log.add("mission" + std::to_string(int(type)) + "=" + std::to_string(int(amount)));
    }
    bool CheckSeasonLock() override {
        log.add("lb.lock");
        return seasonLocked;
    }
    ScoreSubmission SubmitScore(const std::string& level, int64_t score) override {
        log.add("lb.submit " + level + " " + std::to_string(score));
        return {"run", level, score};
    }
    void LogEvent(const std::string& name) override { log.add("event " + name); }
    // Pays the reward inside the call, before it returns, and never uses the second callback. Code
    // that waits for an advert to close is therefore not exercised here.
    bool ShowRewarded(const std::string&, std::function<void()> onRewarded, std::function<void()>) override {
        onRewarded();
        return true;
    }
    void ShowInterstitial(std::function<void()>, std::function<void()>) override {}
    bool CanUnlockItem(const UnlockableByPlayShopItem& item) override {
        log.add("canUnlock " + item.toString());
        return canUnlockAll;
    }
    void AddUnlockItem(const UnlockableByPlayShopItem& item, float lo, float hi) override {
        char buf[64];
        // Two decimals keep float rounding out of the text, so the expected strings can be
        // compared exactly.
        std::snprintf(buf, sizeof buf, "unlock %s %.2f %.2f", item.toString().c_str(), lo, hi);
        log.add(buf);
    }
};

// A doll resting on the flat floor: one heavy box that neither the push nor anything else moves.
class ControllerTest : public GameFixture {
protected:
    // The doll and the level are chosen before play() builds the scene from them. The run is
    // already live on return, so a test can start timing at once.
    GameController* restingRun() {
        useDoll(dollSettings(), hipOnly());
        catalogue.level("Flat Test"); // the doll stands on its floor
        play("Flat Test");
        gc->startSimulate(0);
        return gc;
    }
    // Real time, because timeScale drops to 0 during a pause or an offer and game time could not
    // measure those waits.
    double now() { return wd::Time::realtimeSinceStartup(); }
};

// A vehicle template: one box with the "Car" pose prefix.
std::shared_ptr<ItemTemplate> testVehicle(int id) {
    auto item = std::make_shared<ItemTemplate>();
    item->id = id;
    item->itemName = "Cart" + std::to_string(id);
    item->kind = SHOP_TYPE::VEHICLE;
    // The prefab is a name and a function that fills an empty root object. The function runs
    // later, when a vehicle is created, so the id is captured by value.
    item->prefab = {"VEHICLE" + std::to_string(id), [id](wd::GameObject& root) {
                        auto* v = root.addComponent<Vehicle>();
                        v->id = id;
                        v->itemName = "Cart" + std::to_string(id);
                        v->prefix = "Car";
                        // Kinematic, so forces and gravity leave the cart where it was put.
                        root.addComponent<wd::Rigidbody>()->setKinematic(true);
                        root.addComponent<wd::BoxCollider>(wd::Vec3(3, 1, 1));
                    }};
    return item;
}

} // namespace

TEST_F(ControllerTest, StatesFollowTheTableAndEveryChangeIsAnnounced) {
    play("Double Stairs");
    std::vector<GAMESTATE> seen;
    // The listener joins after play(), so the state the game starts in is not part of the list.
    gc->OnStateChange.add([&](GAMESTATE s) { seen.push_back(s); });
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    gc->selectProps();
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_PROPS);
    gc->readySimulate();
    gc->createDoll(1); // a cast change keeps the state
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    gc->startSimulate(0.5f);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    gc->pauseGame();
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    // A pause stops the game by setting the time scale to 0, and resuming has to bring it back to
    // 1.
    EXPECT_EQ(wd::Time::timeScale(), 0.0f);
    gc->resumeGame();
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_EQ(wd::Time::timeScale(), 1.0f);
    gc->endGame();
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
    gc->resetSimulate();
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    gc->setState(GAMESTATE::PREGAME_READY); // same value: no event
    // Seven changes in order. Swapping the doll and setting the current state again leave no
    // entry.
    EXPECT_EQ(seen,
              (std::vector<GAMESTATE>{GAMESTATE::PREGAME_PROPS, GAMESTATE::PREGAME_READY, GAMESTATE::SIMULATING, GAMESTATE::PAUSE,
                                      GAMESTATE::SIMULATING, GAMESTATE::POSTGAME, GAMESTATE::PREGAME_READY}));
}

TEST_F(ControllerTest, ARestingDollGetsTheRevivalOfferAfterThreeAndAHalfSecondsOfRealTime) {
    restingRun();
    const double launch = now();
    driver.stepUntil([&] { return gc->counting; });
    const double countStart = now();
    EXPECT_NEAR(countStart - launch, 1.0, 0.05) << "rest counts from the second second of the run";
    EXPECT_EQ(gc->lbCount.text, "");
    driver.stepUntil([&] { return hud.shown; });
    // Each real-time wait ends on the first frame at or after its end: at most a frame late.
    EXPECT_GE(now() - countStart, 3.5 - 1e-6);
    EXPECT_LE(now() - countStart, 3.5 + 4 * driver.frameSeconds() + 1e-6);
    EXPECT_EQ(wd::Time::timeScale(), 0.0f) << "game time stops while the offer is up";
    // Noted here and compared after the run has ended: if the offer waited in game time, it would
    // never run out while the time scale is 0.
    const double frozen = wd::Time::fixedTime();
    std::vector<std::string> labels;
    // The condition also serves as an observer that looks at the label after each step. It stores
    // a text only when it differs from the last one, so the list shows the order of the labels and
    // not how long each stood. The offer counts down on the same label again, beginning with the
    // blank.
    driver.stepUntil([&] {
        if (labels.empty() || labels.back() != gc->lbCount.text) labels.push_back(gc->lbCount.text);
        return gc->State() == GAMESTATE::POSTGAME;
    });
    // 7.5 s is the 3.5 s of the first count plus the 4 s of the offer.
    EXPECT_GE(now() - countStart, 7.5 - 1e-6) << "an unanswered offer ends the run 4 s later";
    EXPECT_LE(now() - countStart, 7.5 + 9 * driver.frameSeconds() + 1e-6);
    EXPECT_EQ(wd::Time::fixedTime(), frozen);
    EXPECT_EQ(labels, (std::vector<std::string>{"", "3", "2", "1"}));
    EXPECT_EQ(wd::Time::timeScale(), 1.0f);
    EXPECT_TRUE(doll()->hip->rigidbody->isKinematic()) << "the doll freezes at the end";
}

TEST_F(ControllerTest, MovingFastCancelsTheCountAndTheNextSlowStepStartsItAgain) {
    restingRun();
    driver.stepUntil([&] { return gc->lbCount.text == "3"; });
    // Sets the speed directly, so that one step is enough for the controller to see a fast doll
    // and drop the count.
    doll()->hip->rigidbody->setVelocity({0, 9, 0});
    driver.step(1);
    EXPECT_FALSE(gc->counting);
    EXPECT_FALSE(gc->lbCount.visible);
    // Stopping the doll makes it slow again. The count must then run its full 3.5 s and not
    // continue from the 3 it had reached.
    doll()->hip->rigidbody->setVelocity({0, 0, 0});
    driver.stepUntil([&] { return gc->counting; });
    EXPECT_EQ(gc->lbCount.text, "") << "a new count starts with the half-second blank";
    const double restart = now();
    driver.stepUntil([&] { return hud.shown; });
    EXPECT_GE(now() - restart, 3.5 - 1e-6);
    EXPECT_LE(now() - restart, 3.5 + 4 * driver.frameSeconds() + 1e-6);
}

TEST_F(ControllerTest, AfterARevivalTheNextRestEndsTheRunWithoutASecondOffer) {
    restingRun();
    driver.stepUntil([&] { return hud.shown; });
    // Revival() does its first part inside the call, before its first wait. That is why the offer,
    // the time scale and the state can be checked without a step in between.
    wd::Task<> revival = gc->Revival();
    EXPECT_FALSE(hud.shown);
    EXPECT_EQ(wd::Time::timeScale(), 1.0f);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    driver.stepUntil([&] { return revival.isCompleted(); });
    EXPECT_TRUE(revival.isSucceeded());
    EXPECT_GT(doll()->hip->rigidbody->velocity().y, 50.0f) << "the doll is pushed up";
    // The pushed doll has to fly up, fall and settle again, so this wait is allowed far more steps
    // than the others.
    driver.stepUntil([&] { return gc->State() == GAMESTATE::POSTGAME; }, 60 * 120);
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
    int offers = 0;
    // Each match adds 1, so this counts the offers of the whole run, including the one made before
    // the revival.
    for (auto& c : log.calls) offers += c == "hud.ShowRevival";
    EXPECT_EQ(offers, 1);
}

TEST_F(ControllerTest, ACountDownRunsOnThroughAPauseAndResumeRestoresTheRun) {
    restingRun();
    driver.stepUntil([&] { return gc->lbCount.text == "3"; });
    gc->pauseGame();
    driver.stepUntil([&] { return gc->lbCount.text == "1"; }, 200);
    EXPECT_EQ(gc->lbCount.text, "1") << "the count goes on in real time";
    // The label still reads 1, so the count has not run out and there is a live run to return to.
    gc->resumeGame();
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
}

TEST_F(ControllerTest, ARunThatEndsDuringAPauseStaysEnded) {
    restingRun();
    driver.stepUntil([&] { return hud.shown; });
    gc->pauseGame();
    EXPECT_EQ(wd::Time::timeScale(), 0.0f);
    // The time limit of the offer goes on in real time behind the pause, so the state moves from
    // PAUSE straight to POSTGAME.
    driver.stepUntil([&] { return gc->State() == GAMESTATE::POSTGAME; }, 600);
    ASSERT_EQ(gc->State(), GAMESTATE::POSTGAME);
    // Resuming must look at the current state: setting SIMULATING regardless would bring the ended
    // run back and report it again.
    gc->resumeGame();
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME) << "the ended run is not simulated a second time";
    // Ten more seconds give a count left over from the ended run time to show itself.
    driver.advanceSeconds(10);
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
}

TEST_F(ControllerTest, TheRevivalOfferWaitsForThePauseToEndAndKeepsGameTimeStopped) {
    restingRun();
    driver.stepUntil([&] { return gc->lbCount.text == "1"; });
    gc->pauseGame();
    // At label 1 at most about a second of the count is left, so after 5 s the offer is long due
    // and only the pause holds it back.
    driver.advanceSeconds(5);
    EXPECT_FALSE(hud.shown) << "no offer behind the pause";
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    gc->resumeGame();
    driver.step(1);
    EXPECT_TRUE(hud.shown);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    // Resuming alone would set game time going. With the offer now up, it has to stand still
    // although the state is SIMULATING.
    EXPECT_EQ(wd::Time::timeScale(), 0.0f);
}

// Accepting the revival while paused: nothing moves until the pause ends, and the revived doll
// counts down again at its next rest.
TEST_F(ControllerTest, ARevivalTakenDuringAPauseWaitsForItAndTheRunEndsAtTheNextRest) {
    restingRun();
    driver.stepUntil([&] { return hud.shown; });
    gc->pauseGame();
    // Position and game time are noted before the offer is accepted, so that any movement or
    // physics step during the pause would show.
    const wd::Vec3 at = doll()->hip->rigidbody->position();
    const double gameTime = wd::Time::fixedTime();
    wd::Task<> revival = gc->Revival();
    // Far longer than the sequence needs when nothing is paused, so a task that is still open can
    // only be waiting for the pause.
    driver.advanceSeconds(10);
    EXPECT_EQ(wd::Time::timeScale(), 0.0f) << "the pause holds game time";
    EXPECT_EQ(wd::Time::fixedTime(), gameTime);
    EXPECT_EQ(doll()->hip->rigidbody->position(), at);
    EXPECT_FALSE(revival.isCompleted()) << "the push waits for the player";
    gc->resumeGame();
    EXPECT_EQ(wd::Time::timeScale(), 1.0f);
    driver.stepUntil([&] { return revival.isCompleted(); }, 600);
    EXPECT_TRUE(revival.isSucceeded());
    const double resumed = now();
    driver.stepUntil([&] { return gc->State() == GAMESTATE::POSTGAME; }, 60 * 60);
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME) << "ended at its next rest, not at the time limit";
    // 30 s lies well below the 90 s limit of a run, which shows that the doll's rest ended it.
    EXPECT_LT(now() - resumed, 30.0);
}

TEST_F(ControllerTest, ANewRunCancelsTheRevivalAndTheCountDownsOfTheRunBefore) {
    restingRun();
    driver.stepUntil([&] { return hud.shown; });
    wd::Task<> revival = gc->Revival();
    driver.advanceSeconds(0.6); // mid-sequence: the thunder has sounded
    gc->resetSimulate();
    // Gives the rest of the old sequence time to act on the new doll, in case the reset did not
    // cancel it.
    driver.advanceSeconds(2);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    EXPECT_EQ(wd::Time::timeScale(), 1.0f) << "no slow motion from the old run's bones";
    // A leftover slow motion could show in the time scale or in the length of a physics step, so
    // both are checked.
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(glm::length(doll()->hip->rigidbody->velocity()), 0.0f) << "the new doll is not pushed";
    // A part may be without a bone sprite, hence the null check.
    for (auto& [name, part] : doll()->parts)
        if (auto* bone = part->boneSpite.get()) EXPECT_FALSE(bone->activeSelf()) << name;

    // A trial taken while the offer is up: the old offer's count must not end the new run.
    gc->startSimulate(0);
    driver.stepUntil([&] { return hud.shown; });
    gc->trialUnlockItem(UnlockableByPlayShopItem{UnlockableByPlayShopItemType::DOLL, 0});
    EXPECT_FALSE(hud.shown);
    // The offer would have run out after 4 s. Waiting 6 s proves that its count was cancelled and
    // not just hidden.
    driver.advanceSeconds(6);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    EXPECT_EQ(wd::Time::timeScale(), 1.0f);
}

TEST_F(ControllerTest, ADifferentVehicleResetsThePoseAndTheSameOneKeepsIt) {
    // The vehicles have to be in the catalogue before play(), and their place in the list matches
    // their id.
    catalogue.vehicles = {testVehicle(0), testVehicle(1)};
    play("Flat Test");
    gc->createVehicle(0);
    EXPECT_EQ(doll()->savedPrefix, "Car");
    // Two steps from pose 0 reach pose 2. An index other than 0 is needed to tell a kept pose from
    // a reset one.
    gc->nextPose();
    gc->nextPose();
    ASSERT_EQ(doll()->currentPose, 2);
    // Picking from the in-game list rebuilds the run: the doll first (remembering its pose), then the vehicle.
    gc->startNewGame(0, 0, -1);
    EXPECT_EQ(doll()->currentPose, 2);
    EXPECT_EQ(gc->lastVehicleName, "Cart0");
    // Cart1 uses the same prefix "Car" as Cart0, and still the pose returns to 0: the change of
    // vehicle decides, not the prefix.
    gc->startNewGame(0, 1, -1);
    EXPECT_EQ(doll()->currentPose, 0);
    gc->nextPose();
    gc->createDoll(0);
    EXPECT_EQ(doll()->currentPose, 1) << "a new doll keeps the pose";
    // -1 takes the vehicle away. The doll then switches to the NoVehicle poses from 0, and the
    // push marker is visible.
    gc->createVehicle(-1);
    EXPECT_EQ(doll()->savedPrefix, "NoVehicle");
    EXPECT_EQ(doll()->currentPose, 0);
    EXPECT_EQ(gc->lastVehicleName, "");
    EXPECT_TRUE(doll()->pushStart->activeSelf());
}

TEST_F(ControllerTest, PlayToUnlockProgressUsesTheSmallFactorUpToAScoreOf2000) {
    LaterParts later(log);
    play("Double Stairs");
    later.afterBoot();
    // The two scores lie on either side of the limit: 2000 still gets the small range, and 2001
    // gets one ten times as large.
    for (auto [score, expected] :
         {std::pair<int64_t, const char*>{2000, "unlock DOLL1 0.08 0.12"}, {2001, "unlock DOLL1 0.80 1.20"}}) {
        log.calls.clear();
        // The score is set directly, without a run, since AddUnlockItem() works from the total
        // alone.
        gc->score.totalScore = score;
        gc->AddUnlockItem();
        EXPECT_EQ(log.calls, (std::vector<std::string>{"canUnlock DOLL1", expected}));
    }
    log.calls.clear();
    later.canUnlockAll = true;
    gc->AddUnlockItem();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"canUnlock DOLL1"})) << "nothing left to unlock";
}

TEST_F(ControllerTest, TheEndOfANormalRunFeedsEverySubsystemInOrder) {
    LaterParts later(log);
    play("Double Stairs");
    later.afterBoot();
    EXPECT_TRUE(log.has("event level_load_000"));
    gc->startSimulate(0);
    gc->score.totalScore = 1234; // as if scored
    // Drops what loading and launching wrote, so that the list below covers the end of the run and
    // nothing else.
    log.calls.clear();
    gc->endGame();
    // The offer is hidden first, then come unlock progress, achievements, missions and last the
    // leaderboard, where the lock is asked before the score goes out. The score 1234 appears in
    // ach1, mission2 and the submission, and being below 2000 it earns the small unlock range. A
    // new report at the end of a run has to be added here at its place in the order.
    const std::vector<std::string> expected = {"hud.HideRevival", "canUnlock DOLL1", "unlock DOLL1 0.08 0.12",
                                               "ach0=1",          "ach1=1234",       "ach2=0",
                                               "ach3=0",          "ach4=0",          "ach5=0",
                                               "ach6=0",          "mission2=1234",   "mission3=0",
                                               "mission1=1",      "mission5=0",      "mission4=0",
                                               "mission6=0",      "lb.lock",         "lb.submit Double Stairs 1234"};
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(StatsManager::STAT_totalDismount(), 1);
    EXPECT_EQ(StatsManager::STAT_bestScore(), 1234);
    ASSERT_TRUE(ReplaysData::Instance()->DismountData.has_value());
    const DismountData& d = *ReplaysData::Instance()->DismountData;
    EXPECT_EQ(d.LevelName, std::optional<std::string>("Double Stairs"));
    EXPECT_EQ(d.DollName, "Default Doll");
    EXPECT_EQ(d.PosePrefix, "NoVehicle");
    // The level has three placers. An empty one still contributes an empty name, so a position in
    // the list always stands for the same placer.
    EXPECT_EQ(d.PropNames, (std::vector<wd::SharedString>{"", "", ""})) << "one per placer, empty";
    EXPECT_EQ(d.Score, 1234.0f);
    EXPECT_EQ(wd::Prefs::getInt("UnlockMission:DOLL:1"), 0) << "1234 does not beat the mission's 5000";
    log.calls.clear();
    // By now the state is POSTGAME. Ending the run again would count a second dismount and send
    // the achievements twice.
    gc->noThanksRevival(); // a late refuse click
    EXPECT_FALSE(log.has("ach0=1")) << "the run ended once";
    EXPECT_EQ(StatsManager::STAT_totalDismount(), 1);
}

TEST_F(ControllerTest, ALockedSeasonTakesNoScores) {
    LaterParts later(log);
    later.seasonLocked = true;
    play("Double Stairs");
    later.afterBoot();
    gc->startSimulate(0);
    gc->endGame();
    EXPECT_TRUE(log.has("lb.lock"));
    // rfind with position 0 finds the text only at the very start of the entry, so npos means that
    // the entry does not begin with it.
    for (auto& c : log.calls) EXPECT_EQ(c.rfind("lb.submit", 0), std::string::npos);
}

namespace {
// Builds a custom level the way the editor's play mode would: here, the flat test level's tree.
struct FlatCustomLevel : ICustomLevelLoader {
    // Must be set before the game loads a custom level, because Load() uses it without a check.
    std::shared_ptr<LevelTemplate> level;
    // Ignores the mode, so both kinds of custom level get the same tree. It is built under the
    // given parent, and the Level component found on it is returned.
    Level* Load(PlayMode, wd::Transform* parent) override {
        return wd::instantiate(level->prefab, parent)->getComponent<Level>();
    }
};
} // namespace

TEST_F(ControllerTest, CustomLevelRunsChangeNoStatisticsAndBreakNoBones) {
    LaterParts later(log);
    FlatCustomLevel loader;
    loader.level = catalogue.level("Flat Test");
    Hook<ICustomLevelLoader>::set(&loader);
    // Both custom modes go through the same checks, and the second round also shows that the first
    // left no statistics behind.
    for (PlayMode mode : {PlayMode::Editor, PlayMode::OnlineLevel}) {
        log.calls.clear();
        play("Flat Test", mode);
        later.afterBoot();
        EXPECT_EQ(gc->currentLevel->levelID, -1);
        // With both limits at 1000000, a hit of 1000, as the doll tests use, breaks nothing.
        EXPECT_EQ(doll()->partBreakForce, 1000000);
        EXPECT_EQ(doll()->partJointBreakForce, 1000000);
        gc->startSimulate(0);
        // Gives the run some points. Without them the best score would stay 0 even if it were
        // recorded.
        gc->score.addScore(500, SCORE_TYPE::DAMAGE);
        gc->endGame();
        EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
        for (auto& c : log.calls) {
            EXPECT_EQ(c.rfind("ach", 0), std::string::npos) << c;
            EXPECT_EQ(c.rfind("mission", 0), std::string::npos) << c;
            EXPECT_EQ(c.rfind("lb.", 0), std::string::npos) << c;
            EXPECT_EQ(c.rfind("event level_load", 0), std::string::npos) << c;
        }
        EXPECT_EQ(StatsManager::STAT_totalDismount(), 0);
        EXPECT_EQ(StatsManager::STAT_bestScore(), 0);
        // A custom level has the id -1, so a total stored for it by mistake would land under this
        // key.
        EXPECT_FALSE(wd::Prefs::hasKey("TotalLevelScore_-1"));
        // Removes this round's scene and steps once, so that the next play() does not start beside
        // an old controller.
        gc->gameObject().destroy();
        driver.step(1);
    }
    // Unlike LaterParts, this loader has no destructor that gives its hook back, and it lives only
    // as long as this test.
    Hook<ICustomLevelLoader>::clear(&loader);
}

TEST_F(ControllerTest, AfterAFreeTrialThePlayersOwnCastComesBack) {
    catalogue.vehicles = {testVehicle(0), testVehicle(1)};
    play("Flat Test");
    gc->startNewGame(1, 0, -1); // the player's own choice
    auto trial = std::make_shared<UnlockableByPlayShopItem>(UnlockableByPlayShopItem{UnlockableByPlayShopItemType::VEHICLE, 1});
    hub()->AddFreeTrial(trial);
    // The trial swaps the vehicle alone: doll 1 stays, and Cart1 takes the place of the player's
    // Cart0.
    gc->trialUnlockItem(*trial);
    EXPECT_EQ(doll()->id, 1);
    EXPECT_EQ(gc->lastVehicleID, 1);
    gc->startSimulate(0);
    EXPECT_TRUE(hub()->freeTrialItem.empty()) << "a launch empties the trial list";
    gc->resetSimulate();
    EXPECT_EQ(doll()->id, 1);
    EXPECT_EQ(gc->lastVehicleID, 0) << "the trial vehicle goes, the player's comes back";
    // The player's cast is brought back only once after a trial. Doll 0, picked afterwards, has to
    // survive the next reset; a second restore would return doll 1.
    gc->createDoll(0);
    gc->startSimulate(0);
    gc->resetSimulate();
    EXPECT_EQ(doll()->id, 0) << "later restarts keep what the player picks";
    EXPECT_EQ(gc->lastVehicleID, 0);
}

TEST_F(ControllerTest, PropsArePlacedNamedAndRememberedPerLevel) {
    play("Double Stairs");
    Level* level = gc->currentLevel.get();
    ASSERT_EQ(level->placers.size(), 3u);
    gc->selectProps();
    // The placers are visible only while props are being chosen: selectProps() shows them and
    // readySimulate() hides them again.
    EXPECT_TRUE(level->placers[0]->gameObject().activeSelf());
    gc->placeProp(1, level->placers[0]);
    ASSERT_NE(level->placers[0]->currentProp.get(), nullptr);
    EXPECT_EQ(level->placers[0]->currentProp->gameObject().name(), "Barrel0");
    gc->readySimulate();
    EXPECT_FALSE(level->placers[0]->gameObject().activeSelf());
    // Only the first of the three placers is filled, so its prop id 1 is followed by nothing but
    // dashes. The level name in the key keeps each level's layout apart.
    EXPECT_EQ(wd::Prefs::getString("SavedPropDataLevel_Double Stairs"), "1---");
    // The placer still holds the barrel at this point, so this also shows that a failed choice
    // removes what was there.
    gc->placeProp(99, level->placers[0]);
    EXPECT_EQ(level->placers[0]->currentProp.get(), nullptr) << "an unknown prop empties the placer";
}

namespace {
// A kit with two uses that counts them down.
struct TwoUseKit : Kit {
    // Returns the uses left after this one and stays at 0 once the kit is empty: with two uses,
    // three calls give 1, 0 and 0.
    int useKit() override { return useCount > 0 ? --useCount : 0; }
};
} // namespace

TEST_F(ControllerTest, TheUseButtonStaysWhileTheKitHasUsesLeft) {
    auto kit = std::make_shared<ItemTemplate>();
    kit->itemName = "Pinwheel";
    kit->kind = SHOP_TYPE::KIT;
    kit->prefab = {"KIT0", [](wd::GameObject& root) {
                       auto* k = root.addComponent<TwoUseKit>();
                       k->itemName = "Pinwheel";
                       k->useCount = 2;
                       // Names the part that the kit hangs on. The checks below compare the kit's
                       // parent with this part.
                       k->partToAttach = "Chest";
                   }};
    catalogue.kits = {kit};
    play("Flat Test");
    gc->createKit(0);
    EXPECT_EQ(gc->currentKit->gameObject().parent(), &doll()->getPart("Chest")->gameObject()) << "the kit sits on its part";
    gc->createDoll(0);
    // The chest is looked up again on purpose: after createDoll() it is the chest of the new doll,
    // not the one the kit was first put on.
    EXPECT_EQ(gc->currentKit->gameObject().parent(), &doll()->getPart("Chest")->gameObject()) << "and moves to a new doll";
    gc->startSimulate(0);
    EXPECT_TRUE(gc->useKitButton.visible);
    EXPECT_FALSE(gc->ejectButton.visible) << "no vehicle, no eject button";
    // The first use leaves 1 and keeps the button, the second leaves 0 and hides it.
    gc->UseKit();
    EXPECT_TRUE(gc->useKitButton.visible);
    gc->UseKit();
    EXPECT_FALSE(gc->useKitButton.visible);
}

// What the gameplay scene hands back to the menu, as the menu's page keeper hears it.
struct HandedBackPage : IMenuReturn {
    // Starts as a value that none of the methods sets, so a test can tell when no page was named
    // at all.
    std::string page = "none";
    void ReturnToMainMenu() override { page = "main"; }
    void ReturnToLevelList() override { page = "levels"; }
    void ReturnToCustomLevels() override { page = "custom"; }
    void ReturnToOnlineLevels() override { page = "online"; }
};

TEST_F(ControllerTest, ExitsNameTheMenuPageAndLoadTheMenu) {
    HandedBackPage handedBack;
    Hook<IMenuReturn>::set(&handedBack);
    std::string loaded;
    // These scene builders only note their name. That is enough to see which scene the controller
    // asked for.
    engine.scenes().registerScene("menu", [&] { loaded = "menu"; });
    engine.scenes().registerScene("editor", [&] { loaded = "editor"; });
    play("Flat Test");
    // Leaving from a pause is the harder case: the time scale is 0, and the menu would stand still
    // if the exit did not restore it.
    gc->pauseGame();
    gc->toLevels();
    EXPECT_EQ(handedBack.page, "levels");
    EXPECT_EQ(wd::Time::timeScale(), 1.0f) << "game time returns to normal on the way out";
    // The page is named during the call, but the scene change itself takes effect with the next
    // step.
    driver.step(1);
    EXPECT_EQ(loaded, "menu");
    EXPECT_EQ(GameController::instance(), nullptr) << "the gameplay scene is gone";
    // Pairs each remaining way out with the page it must name. Two of the methods lead to the main
    // page.
    const struct {
        void (GameController::*leave)();
        const char* page;
    } exits[] = {{&GameController::ClickToMenu, "main"},
                 {&GameController::toMenu, "main"},
                 {&GameController::ClickToLevelEditorList, "custom"},
                 {&GameController::ClickOnlineList, "online"}};
    for (const auto& e : exits) {
        handedBack.page = "none";
        // Each exit takes the gameplay scene with it, so every round needs a new game and a new
        // controller.
        GameController* controller = play("Flat Test");
        ASSERT_NE(controller, nullptr);
        (controller->*e.leave)();
        EXPECT_EQ(handedBack.page, e.page);
        driver.step(1);
    }
    Hook<IMenuReturn>::clear(&handedBack);
    play("Flat Test");
    // The same click opens and closes the panel: the first shows the options, the second hides
    // them.
    gc->ClickOption();
    EXPECT_TRUE(gc->isShowOption);
    gc->ClickOption();
    EXPECT_FALSE(gc->panelOption.visible);
    gc->ClickReplay(); // without a scene loader: nothing
    gc->ClickEditLevel();
    driver.step(1);
    EXPECT_EQ(loaded, "editor");
}

namespace {

// A floor with a pit from x = 40 to 44 that goes down for ever, walls at x = -22 and 100; the
// doll starts over the pit.
std::shared_ptr<LevelTemplate> levelWithAPit() {
    // The first floor box is 62 wide around x = 9 and covers -22 to 40, the second is 56 wide
    // around 72 and covers 44 to 100, which leaves the pit between them. The walls are 2 wide
    // around -23 and 101, so their inner faces stand at -22 and 100. The spawn at x = 42 is the
    // middle of the pit. Moving a box means working out these edges again.
    return content::makeLevelTemplate({{"levelID", 901},
                                       {"levelName", "Pit Test"},
                                       {"meanScore", 100000},
                                       {"ground",
                                        {{{"type", "box"}, {"center", {9, -1}}, {"size", {62, 2}}},
                                         {{"type", "box"}, {"center", {72, -1}}, {"size", {56, 2}}},
                                         {{"type", "box"}, {"center", {-23, 199}}, {"size", {2, 402}}},
                                         {{"type", "box"}, {"center", {101, 199}}, {"size", {2, 402}}}}},
                                       {"noVehicleSpawn", {42, 6}},
                                       {"vehicleSpawn", {0, 2.5}},
                                       {"xBound", {-22, 100}},
                                       {"yBound", {-2, 40}},
                                       {"mapViewCamPos", {40, 15}},
                                       {"mapViewCamSize", 30},
                                       {"placers", nlohmann::json::array()}},
                                      "pit test level");
}

} // namespace

// A doll that falls out of the level ends its run at once instead of falling to the time limit,
// and what it measured while falling stays out of the lifetime statistics.
TEST_F(ControllerTest, ADollThatFallsOutOfTheLevelEndsItsRunAtOnceAndLeavesTheRecordsAlone) {
    content::bootGame(catalogue);
    auto pit = levelWithAPit();
    // The level is handed to the hub directly instead of being picked by name, and it has to be
    // there before the gameplay scene is built.
    hub()->levelPrefab = pit;
    hub()->currentPlayMode = PlayMode::Normal;
    gc = content::buildGameplayScene();
    driver.step(1);
    gc->startSimulate(0);
    // Four seconds are far from the 90 s limit, so the time limit cannot be what ended this run.
    runFor(4.0);
    ASSERT_EQ(gc->State(), GAMESTATE::POSTGAME) << "the run ended as the doll left the level";
    EXPECT_TRUE(gc->dollLeftWorld);
    // yBound ends at -2, and the floor under the world lies two margins below that. The run has to
    // end above this floor, not by landing on it.
    EXPECT_GT(doll()->hip->transform().position().y, -2 - 2 * Level::kOutsideMargin) << "it ended on the way down";
    // The run still counts as a dismount. Only the distance, speed and air time measured in the
    // fall are left out.
    EXPECT_EQ(StatsManager::STAT_totalDismount(), 1);
    for (int32_t figure : {StatsManager::STAT_maxDistance(), StatsManager::STAT_totalDistance(), StatsManager::STAT_maxSpeed(),
                           StatsManager::STAT_maxAirTime(), StatsManager::STAT_totalAirTime()})
        EXPECT_EQ(figure, 0);

    // Whatever else falls out comes to rest on the floor under the world.
    wd::GameObject* crate = wd::GameObject::create("Lost Crate");
    // Starts in the pit, already below the level's floor, so nothing but the floor under the world
    // can stop it.
    crate->transform().setPosition({42, -5, 0});
    crate->addComponent<wd::Rigidbody>()->setMass(2);
    crate->addComponent<wd::BoxCollider>(wd::Vec3(1, 1, 1));
    runFor(6.0);
    // The crate is 1 high, so its centre rests half a unit above that floor.
    EXPECT_NEAR(crate->transform().position().y, -2 - 2 * Level::kOutsideMargin + 0.5f, 0.1f);

    // The next run on a closed stretch of the level plays as ever.
    gc->resetSimulate();
    // The flag describes a single run, so the reset has to clear it.
    EXPECT_FALSE(gc->dollLeftWorld);
}

TEST_F(ControllerTest, OnlyFarOutsideTheBoundsIsOutsideTheLevel) {
    play();
    const Level& level = *gc->currentLevel;
    const float m = Level::kOutsideMargin;
    const float left = level.xBound.x, right = level.xBound.y, bottom = level.yBound.x, top = level.yBound.y;
    // The cases come in pairs, one unit inside and one unit outside the margin, for the left,
    // right and bottom edges. Upwards there is no limit: a point 100 margins above the top is
    // still inside, but at that height the side edges count as before.
    struct Case {
        wd::Vec3 at;
        bool outside;
    } cases[] = {
        {{left - m + 1, bottom, 0}, false}, {{left - m - 1, 0, 0}, true},
        {{right + m - 1, 0, 0}, false},     {{right + m + 1, 0, 0}, true},
        {{0, bottom - m + 1, 0}, false},    {{0, bottom - m - 1, 0}, true},
        {{0, top + 100 * m, 0}, false},     {{right + m + 1, top + 100 * m, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(level.outsideWorld(c.at), c.outside) << c.at.x << ", " << c.at.y;
}
