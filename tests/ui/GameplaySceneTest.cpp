/*
 * Runs the gameplay scene headless at a fixed 60 frames a second and checks the whole course of a
 * run: swing, launch, pause, count-down, revival offer, results, coins, leaderboard, missions and
 * the rate prompt. The fixture builds a fresh scene on a temporary preference store for each test.
 * Tests act through input events, button clicks or direct calls, step the driver, then read
 * widgets by name and the player's profile. Most results tests start a run, force its score and
 * let the panel count up. Two plain tests check the coin and bonus arithmetic without a scene.
 */
#include "ui/GameplayScene.h"

#include "common/Hook.h"
#include "hud/BonusProgressUI.h"
#include "core/CoinIngame.h"
#include "core/Doll.h"
#include "core/DollPart.h"
#include "hud/EndgameCoins.h"
#include "hud/EndgameUIController.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/ILeaderBoardManager.h"
#include "hud/IngameUIController.h"
#include "core/Level.h"
#include "core/PropPlacer.h"
#include "hud/PowerBar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "hud/RateGameUI.h"
#include "platform/ui/UIDriver.h"
#include "services/HouseAds.h"
#include "services/RatePrompt.h"
#include "services/VorelBridge.h"
#include "support/TempDir.h"
#include "support/Wallet.h"
#include "ui/PanelMission.h"
#include "core/UnlockMission.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// The gameplay scene as the window shows it, without a window: the widgets and keys work the same.
class GameplaySceneTest : public ::testing::Test {
protected:
    // The order matters: the store is current before the engine and the scene exist, so whatever
    // they read comes from the empty temporary file. The controller and the HUD are looked up
    // after two frames, once the scene has been built.
    GameplaySceneTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        engine = std::make_unique<wd::Engine>();
        input = &engine->emplaceSystem<wd::InputSystem>();
        driver = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        scenes::buildGameplay();
        driver->step(2);
        gc = GameController::instance();
        hud = wd::GameObject::find("IngameUI")->getComponent<IngameUIController>();
    }
    // The engine goes while the store is still current, so objects that touch preferences as they
    // are destroyed still find one. The current pointer is cleared before the store itself is
    // destroyed with the members.
    ~GameplaySceneTest() override {
        engine.reset();
        wd::PreferenceStore::setCurrent(nullptr);
    }
    // Needs the object and all its parents active, unlike shown, which reads the object's own flag
    // alone and can be true inside a hidden panel.
    bool visible(const char* name) {
        wd::GameObject* o = wd::GameObject::find(name);
        return o && o->activeInHierarchy();
    }
    bool shown(const char* name) {
        wd::GameObject* o = wd::GameObject::find(name);
        return o && o->activeSelf();
    }
    // The object and its label must exist; there is no fallback for a missing one.
    std::string textOf(const char* name) { return wd::GameObject::find(name)->getComponent<wd::Label>()->plainText(); }
    // Ends the run now and lets the results panel count everything up.
    void finishRun(int64_t total) {
        // Overwrites whatever the tumble scored, so the coins below follow from a known number. It
        // has to come before endGame, which starts the results.
        gc->score.totalScore = total;
        gc->endGame();
        driver->advanceSeconds(4);
    }

    // Members are destroyed in reverse order, so the directory outlives the store whose file lies
    // in it.
    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    std::unique_ptr<wd::Engine> engine;
    wd::InputSystem* input = nullptr;
    std::unique_ptr<wd::HeadlessDriver> driver;
    // Both this and hud point into the current scene and are not owned here; a test that loads
    // another scene has to fetch them again.
    GameController* gc = nullptr;
    IngameUIController* hud = nullptr;
};

} // namespace

TEST_F(GameplaySceneTest, HoldingSpaceSwingsThePowerAndReleasingLaunches) {
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    EXPECT_EQ(gc->currentLevel->levelName, "Double Stairs");
    EXPECT_EQ(textOf("MapName"), "Double Stairs");
    EXPECT_TRUE(visible("LaunchButton"));
    EXPECT_FALSE(visible("ResetButton"));
    input->pressKey(wd::Key::Space);
    // 0.8 s at 1.8 a second is 1.44, which folds back at full to 2 - 1.44 = 0.56. A frame moves
    // the bar by 0.03, so the tolerance of 0.06 allows two frames.
    driver->step(48); // 0.8 s held: up to full in about 0.56 s, then on its way down
    // 1.8 a second: full after about 0.56 s, then down again (the first frame only sets the direction)
    EXPECT_NEAR(hud->pBar->Value(), 0.56f, 0.06f);
    EXPECT_EQ(hud->pBar->side, -1);
    input->releaseKey(wd::Key::Space);
    driver->step(1);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_FALSE(visible("LaunchButton"));
    driver->advanceSeconds(3);
    EXPECT_EQ(textOf("Score"), "Score " + std::to_string(gc->score.totalScore));
    EXPECT_GT(gc->score.totalScore, 0);
    EXPECT_EQ(textOf("Best"), "Best 0");
}

TEST_F(GameplaySceneTest, ATapLaunchesWithNoPower) {
    // Both changes happen before a single frame is stepped, so the bar has no time to move, yet
    // the release must still count as a launch.
    input->pressKey(wd::Key::Space);
    input->releaseKey(wd::Key::Space);
    driver->step(1);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_EQ(hud->pBar->Value(), 0.0f);
}

// Alt-tab: the window system lets go of the held Space just before it says the focus went.
TEST_F(GameplaySceneTest, LosingTheFocusMidSwingLaunchesNothingAndPausesTheRun) {
    // Hands over all the events before one step, so a key release and a focus loss are seen by the
    // same frame, in the order given.
    const auto windowSays = [&](std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input->handleEvent(e, 450);
        driver->step(1);
    };
    SDL_Event spaceUp{};
    spaceUp.type = SDL_KEYUP;
    spaceUp.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_Event focusGone{};
    focusGone.type = SDL_WINDOWEVENT;
    focusGone.window.event = SDL_WINDOWEVENT_FOCUS_LOST;

    input->pressKey(wd::Key::Space);
    driver->step(20);
    // The release alone would launch, as the last swing of this block shows; the focus loss in the
    // same frame has to stop it.
    windowSays({spaceUp, focusGone});
    EXPECT_NE(gc->State(), GAMESTATE::SIMULATING) << "the release of the focus loss launched the doll";
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    EXPECT_FALSE(wd::Input::getKey(wd::Key::Space));
    // Resuming returns to the state from before the pause, which here is the ready state and not a
    // run.
    gc->resumeGame();
    driver->step(1);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    input->pressKey(wd::Key::Space); // back in the window: the next swing launches as ever
    driver->step(10);
    windowSays({spaceUp});
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);

    driver->step(30);
    windowSays({focusGone}); // a run under way waits on the pause panel
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    EXPECT_TRUE(visible("PausePanel"));
    EXPECT_EQ(wd::Time::timeScale(), 0.0f);
}

// From rest to results in well under the count-downs' seven seconds for a player who skips them:
// one press passes the count-down by, one the revival offer.
TEST_F(GameplaySceneTest, OnePressSkipsTheCountDownAndOneTheRevivalOffer) {
    // The two actions a player takes on one device: passing the count-down by, then refusing the
    // offer. The first string names the device in a failure.
    struct Case {
        const char* how;
        std::function<void()> skipCount, refuseOffer;
    };
    // Builds an action to be run later, so the inner lambda copies the key instead of referring to
    // the parameter. The release gets a frame of its own; Space serves for both actions, and the
    // second has to be a new press.
    const auto key = [&](wd::Key k) {
        return [this, k] {
            input->pressKey(k);
            driver->step(1);
            input->releaseKey(k);
            driver->step(1);
        };
    };
    const auto pad = [&](wd::PadButton b) {
        return [this, b] {
            input->pressPad(b);
            driver->step(1);
            input->releasePad(b);
            driver->step(1);
        };
    };
    const auto click = [&](const char* name) {
        return [this, name] {
            wd::GameObject::find(name)->getComponent<wd::Button>()->click();
            driver->step(1);
        };
    };
    for (const Case& c : {Case{"Space", key(wd::Key::Space), key(wd::Key::Space)},
                          Case{"controller", pad(wd::PadButton::A), pad(wd::PadButton::B)},
                          Case{"buttons", click("SkipCountButton"), click("NoThanksButton")}}) {
        SCOPED_TRACE(c.how);
        // The three cases share one scene, so each starts with a reset and two frames to settle.
        gc->resetSimulate();
        driver->step(2);
        // A weak launch, so the doll soon comes to rest and the count-down appears within the 20 s
        // allowed.
        gc->startSimulate(0.1f);
        ASSERT_TRUE(driver->stepUntil([&] { return visible("CountPanel"); }, 60 * 20));
        const double rest = wd::Time::realtimeSinceStartup();
        c.skipCount();
        // The first press must stop at the offer: if it carried through, the offer would be
        // refused before the player saw it.
        EXPECT_TRUE(visible("RevivalPanel"));
        EXPECT_FALSE(visible("CountPanel"));
        c.refuseOffer();
        EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
        ASSERT_TRUE(driver->stepUntil([&] { return visible("EndgamePanel"); }, 60 * 3));
        // Measured from the moment the count-down appeared, with both presses and the opening of
        // the results included.
        EXPECT_LE(wd::Time::realtimeSinceStartup() - rest, 2.0);
    }
}

TEST_F(GameplaySceneTest, OnlineLevelsGetTheEndButtonAndAnEarlyResetCancelsIt) {
    GameFlowData::gInstance()->currentPlayMode = PlayMode::OnlineLevel;
    // The first run is reset after about 3 s and watched for 3 more. That passes the 5 s mark
    // counted from its launch, so a timer left running would show the End button here.
    gc->startSimulate(0.2f);
    driver->step(1);
    driver->advanceSeconds(3);
    gc->resetSimulate(); // back to the start before the 5 s: nothing may pop up later
    driver->advanceSeconds(3);
    EXPECT_FALSE(shown("EndButton"));
    EXPECT_FALSE(shown("ResetButton"));
    gc->startSimulate(1.0f); // a long tumble: the run is still under way 5 s of game time later
    // The launch time is taken from the game clock, and the checks at 4.9 s and 5.1 s bracket the
    // moment the button appears.
    const double launched = wd::Time::time();
    driver->stepUntil([&] { return wd::Time::time() - launched > 4.9; });
    EXPECT_FALSE(shown("EndButton"));
    driver->stepUntil([&] { return wd::Time::time() - launched > 5.1; });
    // Asserted first, since the button is meant for a run under way and the check below would
    // prove nothing after its end.
    ASSERT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_TRUE(shown("EndButton"));
    EXPECT_FALSE(shown("ResetButton"));
}

TEST_F(GameplaySceneTest, EscapePausesAndResumesAndRStartsAgainFromThePause) {
    gc->startSimulate(0.5f);
    driver->step(10);
    EXPECT_TRUE(visible("PauseButton"));
    input->pressKey(wd::Key::Escape);
    driver->step(1);
    input->releaseKey(wd::Key::Escape);
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    EXPECT_TRUE(visible("PausePanel"));
    EXPECT_FALSE(visible("PauseButton")) << "nothing left to pause";
    EXPECT_EQ(wd::Time::timeScale(), 0.0f);
    // A frame with the key up, so the second Escape is a new press and not the first one held on.
    driver->step(1);
    input->pressKey(wd::Key::Escape);
    driver->step(1);
    input->releaseKey(wd::Key::Escape);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_FALSE(visible("PausePanel"));
    gc->pauseGame();
    driver->step(1);
    input->pressKey(wd::Key::R);
    driver->step(1);
    input->releaseKey(wd::Key::R);
    driver->step(1);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    // Pausing set the time scale to 0, so starting again from the pause must also set time going,
    // or the next run would stand still.
    EXPECT_GT(wd::Time::timeScale(), 0.0f);
}

// Raw coins are 3 % of the score: 30000 gives 900. The base pays small sums in full and larger
// ones at a falling rate: 3000 raw becomes 2400, or 80 %, and 6000 becomes 3200, little more than
// half.
TEST(EndgameCoins, ExchangeCompressionAndBonuses) {
    struct Case {
        int64_t total;
        int32_t raw, base;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{30000, 900, 900}, Case{50000, 1500, 1400}, Case{100000, 3000, 2400}, Case{200000, 6000, 3200}}) {
        // The remaining inputs keep their defaults, which add no bonus, so the total equals the
        // base.
        EndgameCoins::Input in;
        in.totalScore = c.total;
        const EndgameCoins coins = EndgameCoins::compute(in);
        EXPECT_EQ(coins.raw, c.raw) << c.total;
        EXPECT_EQ(coins.base, c.base) << c.total;
        EXPECT_EQ(coins.total, c.base) << c.total;
    }
    EndgameCoins::Input in;
    in.totalScore = 50000;
    in.totalLevelScore = 250000; // 2.5 × the mean: a rounded bonus of 20 %
    in.meanScore = 100000;
    // A score of 50000 gives 1500 raw and a base of 1400. 20 % of that is 280, and 1400 + 280 =
    // 1680, so the bonus is taken from the compressed base and not from the raw coins.
    const EndgameCoins coins = EndgameCoins::compute(in);
    EXPECT_EQ(coins.levelPercent, 20);
    EXPECT_EQ(coins.levelBonus, 280);
    EXPECT_EQ(coins.levelText, "[323232]Level Bonus([E37115]+20%[323232]):");
    EXPECT_EQ(coins.total, 1680);
    // The percentage is held between 0 and 300, however large or negative the level's total is.
    EXPECT_EQ(EndgameCoins::levelBonusPercent(1e12f, 1), 300);
    EXPECT_EQ(EndgameCoins::levelBonusPercent(-5, 100), 0);
}

TEST_F(GameplaySceneTest, ResultsPayTheCoinsAndOfferFiveTimesAboveOneHundred) {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    GameFlowData::gInstance()->dollPoolPrefab[0]->bonusCoinEarn = 0; // the base coins alone
    const int64_t before = profile->Coin();
    gc->startSimulate(0);
    // 3 % of 3334 is 100.02, cut to 100. The offer needs more than 100 coins, so this is the
    // highest whole amount without it.
    finishRun(3334); // 100 coins: no offer
    EXPECT_TRUE(visible("EndgamePanel"));
    EXPECT_FALSE(visible("ScorePanel"));
    EXPECT_EQ(textOf("ResultScore"), "Score: 3334");
    EXPECT_EQ(textOf("ResultBest"), "Best Score: 3334");
    EXPECT_EQ(textOf("CoinTotal"), "100");
    EXPECT_FALSE(visible("X5Group"));
    EXPECT_TRUE(visible("ReplayButton"));
    EXPECT_FALSE(visible("UnlockButton"));
    EXPECT_FALSE(visible("PauseButton")) << "a finished run cannot be paused";
    EXPECT_EQ(profile->Coin(), before + 100);
    EXPECT_EQ(textOf("BoardStatus"), "Scores unavailable") << "no leaderboard service: a finished read, not loading";

    gc->resetSimulate();
    driver->step(2);
    gc->startSimulate(0);
    // 3 % of 3367 is 101.01, cut to 101, and five times that is the 505 offered. The score also
    // beats the first run's, so the best moves with it.
    finishRun(3367); // 101 coins: offer five times
    EXPECT_TRUE(visible("X5Group"));
    EXPECT_EQ(textOf("X5Bonus"), "+505");
    EXPECT_EQ(textOf("ResultBest"), "Best Score: 3367");
}

// Besides the run's coins the results say what the level's coins brought, and the level bonus
// the coins had, on its bar. A run on foot looks up no vehicle (a failed lookup was logged).
TEST_F(GameplaySceneTest, ResultsShowThePickedUpCoinsAndTheLevelBonusBar) {
    wd::LogCapture log;
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    Level* level = gc->currentLevel.get();
    // A small round mean makes the bonus easy to set: each 1000 points of the level's total are
    // worth 10 %.
    level->meanScore = 1000;
    gc->startSimulate(0);
    finishRun(1000);
    EXPECT_EQ(textOf("BonusStep0"), "+0%") << "a level played for the first time: the first band";
    EXPECT_EQ(textOf("BonusStep5"), "+50%");
    EXPECT_EQ(textOf("CoinPickedUp"), "No coins picked up in the level");

    // The profile can only be added to here, so the difference is added, which brings the total to
    // 13000 whatever it was before.
    profile->AddTotalLevelScore(level->levelID, 13000 - profile->GetTotalLevelScore(level->levelID)); // a bonus of 130 %
    gc->resetSimulate();
    driver->step(2);
    gc->startSimulate(0);
    finishRun(1000);
    EXPECT_TRUE(visible("BonusProgress"));
    // A band covers 50 % in steps of 10. 130 % lies in the band from 100 to 150: step 3 counted
    // from 0, and 30 of 50 gives the fill of 0.6.
    EXPECT_EQ(textOf("BonusStep0"), "+100%");
    EXPECT_EQ(textOf("BonusStep5"), "+150%");
    auto* bar = wd::GameObject::find("BonusProgress")->getComponent<BonusProgressUI>();
    EXPECT_EQ(bar->highlighted(), 3) << "130 % is the fourth step of the band from 100 %";
    EXPECT_NEAR(wd::GameObject::find("BonusFill")->getComponent<wd::UISprite>()->fillAmount(), 0.6f, 0.01f);
    EXPECT_FALSE(log.contains("Get Item Fail"));

    gc->resetSimulate();
    driver->step(2);
    gc->startSimulate(0);
    ASSERT_FALSE(level->coinIngames.empty()) << "the level has coins to pick up";
    CoinIngame* coin = level->coinIngames.front();
    // Read before the touch, so the expected text does not depend on what becomes of the coin
    // afterwards.
    const int32_t value = coin->coinValue();
    // Hands the coin a part of the doll directly, so the pick-up does not depend on where the
    // tumble goes.
    coin->Touch(gc->currentDoll->findPart("Hip")->gameObject());
    ASSERT_TRUE(driver->stepUntil([&] { return !coin->flying; }, 60 * 10)); // it landed (and goes a second later)
    finishRun(1000);
    EXPECT_EQ(textOf("CoinPickedUp"), "And picked up in the level: +" + std::to_string(value));

    gc->resetSimulate(); // the next run starts with none
    driver->step(2);
    gc->startSimulate(0);
    finishRun(1000);
    EXPECT_EQ(textOf("CoinPickedUp"), "No coins picked up in the level");
}

TEST(BonusProgress, TheBonusReadsAsABandAStepAndAFraction) {
    // Total over mean gives 10 % per multiple, split into bands of 50 %. 2500 over 1000 is 25 %:
    // band 0, step 2, half full. Exactly 50 % opens the next band at step 0 instead of filling the
    // first. 29990 is 299.9 %: band 250, step 4, 49.9 of 50 or 0.998. From 300 % on the last band
    // stays full, and a mean of 0 reads as no bonus.
    struct Case {
        float total, mean;
        int bandStart, highlight;
        float fraction;
        bool full;
    };
    for (const Case& c :
         {Case{0, 1000, 0, 0, 0.000002f, false}, Case{2500, 1000, 0, 2, 0.5f, false}, Case{5000, 1000, 50, 0, 0.000002f, false},
          Case{29990, 1000, 250, 4, 0.998f, false}, Case{30000, 1000, 250, 5, 1, true}, Case{1e9f, 1000, 250, 5, 1, true},
          Case{500, 0, 0, 0, 0.000002f, false}}) {
        SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.mean));
        const BonusProgressUI::Reading r = BonusProgressUI::read(c.total, c.mean);
        EXPECT_EQ(r.bandStart, c.bandStart);
        EXPECT_EQ(r.highlight, c.highlight);
        // The tolerance is wider than the tiny fraction an empty bar has, so that value is checked
        // as practically zero.
        EXPECT_NEAR(r.fraction, c.fraction, 0.001f);
        EXPECT_EQ(r.full, c.full);
    }
    CustomRemap remap({{1.0f, 1.0f}, {0.5f, 0.8f}, {0.2f, 0.2f}}); // sorted on first use
    EXPECT_FLOAT_EQ(remap.evaluate(-1), 0.2f) << "at or below the first key: its output";
    // Between two keys the output is interpolated linearly: 0.35 is midway from 0.2 to 0.5, so the
    // result is midway from 0.2 to 0.8. Likewise 0.75 gives 0.9, and beyond the last key its
    // output holds.
    EXPECT_FLOAT_EQ(remap.evaluate(0.35f), 0.5f);
    EXPECT_FLOAT_EQ(remap.evaluate(0.75f), 0.9f);
    EXPECT_FLOAT_EQ(remap.evaluate(3), 1.0f);
}

TEST_F(GameplaySceneTest, CustomLevelsPayNothingAndShowNoBest) {
    GameFlowData::gInstance()->currentPlayMode = PlayMode::Editor;
    gc->startSimulate(0);
    // In a normal level this score would pay 3200 base coins, so the zeros below come from the
    // play mode.
    finishRun(200000);
    EXPECT_EQ(textOf("CoinTotal"), "0");
    EXPECT_EQ(textOf("CoinBase"), "0");
    EXPECT_FALSE(visible("ResultBest"));
    EXPECT_TRUE(visible("ReplayButton"));
    EXPECT_TRUE(visible("EditLevelButton"));
    EXPECT_FALSE(visible("X5Group"));
    EXPECT_FALSE(visible("BonusProgress")) << "no level bonus for a custom level";
    EXPECT_FALSE(visible("CoinPickedUp"));
}

TEST_F(GameplaySceneTest, ALockedLevelEndsWithUnlockAndTryAgainAndTooFewCoinsDoNothing) {
    Level* level = gc->currentLevel.get();
    // Price and ownership are set before the run ends, because the results choose their buttons
    // from them.
    level->price = 500;
    wd::Prefs::setString("ShopItemOwned", "DOLL0"); // played on trial: the level is not the player's
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    wdtest::setBalance(*profile, 100);
    gc->startSimulate(0);
    finishRun(1000);
    ASSERT_TRUE(visible("UnlockButton"));
    EXPECT_TRUE(visible("TryAgainButton"));
    EXPECT_FALSE(visible("ReplayButton"));
    auto* panel = wd::GameObject::find("EndgamePanel")->getComponent<EndgameUIController>();
    // Read after the run, which has added its own 30 coins to the 100.
    const int64_t coins = profile->Coin();
    panel->UnlockLevel(); // 130 coins against 500: nothing happens
    EXPECT_EQ(profile->Coin(), coins);
    EXPECT_TRUE(visible("UnlockButton"));
    // Enough this time: 600 less the price of 500 leaves the 100 checked below.
    wdtest::setBalance(*profile, 600);
    panel->UnlockLevel();
    EXPECT_EQ(profile->Coin(), 100);
    EXPECT_FALSE(visible("UnlockButton"));
    EXPECT_TRUE(visible("ReplayButton"));
    // The purchase is recorded under a shop name made of LEVEL and the level's number, and the
    // results switch to the buttons of an owned level at once.
    EXPECT_TRUE(profile->hasShopItem("LEVEL" + std::to_string(level->levelID), level->levelID));
}

// A free level the player never bought (a test ground played by name) ends as an owned one does.
TEST_F(GameplaySceneTest, AFreeLevelEndsWithTryAgainAndNoLockEvenWhenNotOwned) {
    // With ownership taken away as well, the price of 0 is the one thing left that can keep the
    // lock off.
    gc->currentLevel->price = 0;
    wd::Prefs::setString("ShopItemOwned", "DOLL0");
    gc->startSimulate(0);
    finishRun(1000);
    EXPECT_TRUE(visible("ReplayButton"));
    EXPECT_FALSE(visible("UnlockButton"));
    EXPECT_FALSE(visible("TryAgainButton"));
}

TEST_F(GameplaySceneTest, AnAdThatIsSkippedOrNotReadyChangesNothing) {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    GameFlowData::gInstance()->dollPoolPrefab[0]->bonusCoinEarn = 0;
    gc->startSimulate(0);
    finishRun(3367);
    auto* panel = wd::GameObject::find("EndgamePanel")->getComponent<EndgameUIController>();
    HouseAds* ads = VorelBridge::instance()->ads();
    // Taken after the run's own 101 coins were paid, so the 505 expected later come on top of
    // them.
    const int64_t coins = profile->Coin();
    // This only starts the advertisement; the coins follow when it has run to its end. Skipping it
    // must leave both the balance and the offer as they were, so the player can try again.
    panel->X5Coin();
    ASSERT_TRUE(ads->isShowing());
    driver->advanceSeconds(1);
    ads->skip(); // closed before the reward
    driver->advanceSeconds(1);
    EXPECT_EQ(profile->Coin(), coins);
    EXPECT_TRUE(visible("X5Group"));
    panel->X5Coin(); // the network is still loading the next one: not ready, nothing shown
    EXPECT_FALSE(ads->isShowing());
    // Gives the next advertisement time to load; asked any sooner, the call does nothing.
    driver->advanceSeconds(1);
    panel->X5Coin();
    driver->advanceSeconds(ads->rewardedSeconds + 3); // the ad, then the coins' flight
    EXPECT_EQ(profile->Coin(), coins + 505);
    EXPECT_FALSE(visible("X5Group"));
    panel->X5Coin(); // once per results panel
    EXPECT_FALSE(ads->isShowing());
}

// An advertisement that ends after its scene is gone (Esc on the results, or leaving the run,
// while it plays): its reward is paid all the same, and nothing that went with the scene is touched.
TEST_F(GameplaySceneTest, AnAdThatOutlivesItsScenePaysItsRewardAndTouchesNothingThatIsGone) {
    engine->scenes().registerScene("play", [] { scenes::buildGameplay(); });
    // An empty scene: once it is loaded, no panel, controller or HUD is left for the finished
    // advertisement to report to.
    engine->scenes().registerScene("elsewhere", [] {});
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    GameFlowData::gInstance()->dollPoolPrefab[0]->bonusCoinEarn = 0;
    HouseAds* ads = VorelBridge::instance()->ads();
    // Looked up at each use, since every case plays in a newly built scene with its own panel.
    auto results = [&] { return wd::GameObject::find("EndgamePanel")->getComponent<EndgameUIController>(); };
    // ask brings the run to the point where its advertisement starts; paid is what the balance
    // must gain after the scene is gone. Only the coin offer pays coins, the other two rewards
    // belong to the run that was left.
    struct Case {
        const char* ad;
        std::function<void()> ask;
        int64_t paid;
    } cases[] = {
        {"five times the coins",
         [&] {
             finishRun(3367);
             results()->X5Coin();
         },
         505},
        {"one more try",
         [&] {
             // One more try is offered on a level that costs something and is not owned, so the
             // level is made one here.
             gc->currentLevel->price = 500;
             wd::Prefs::setString("ShopItemOwned", "DOLL0");
             finishRun(1000);
             results()->WatchAdTryOnceMore();
         },
         0},
        {"revival",
         [&] {
             ASSERT_TRUE(driver->stepUntil([&] { return gc->isShowRevival; }, 60 * 20));
             hud->ClickRevival();
         },
         0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine->scenes().loadScene("play"));
        driver->step(2);
        // The pointers from the fixture's constructor or the last case belong to a scene that has
        // been replaced. The lambdas above read these members when they run, so they see the new
        // objects.
        gc = GameController::instance();
        hud = wd::GameObject::find("IngameUI")->getComponent<IngameUIController>();
        gc->startSimulate(0.1f);
        c.ask();
        // An assertion that fails inside ask returns from that lambda alone, so this check is what
        // stops the test if no advertisement started.
        ASSERT_TRUE(ads->isShowing()) << c.ad;
        // Read after ask, so coins paid by the run itself are not counted as the reward.
        const int64_t before = profile->Coin();
        ASSERT_TRUE(engine->scenes().loadScene("elsewhere"));
        // Long enough for the whole advertisement and the payment after it, all in the empty
        // scene.
        driver->advanceSeconds(ads->rewardedSeconds + 3);
        EXPECT_EQ(profile->Coin(), before + c.paid) << c.ad;
    }
}

namespace {

// A leaderboard that answers within the call itself from the values the test sets. A submitted run
// starts as Sending, and the watcher is kept so that the test can report each later state by hand.
struct FixedBoard : ILeaderBoardManager {
    bool ok = true;
    bool locked = false;
    std::vector<LeaderBoardEntry> entries;
    std::function<void(const ScoreSubmission&)> watcher;
    bool CheckSeasonLock() override { return locked; }
    ScoreSubmission SubmitScore(const std::string& level, int64_t score) override {
        return {"run", level, score, ScoreSubmission::State::Sending};
    }
    // The run's id is ignored and a new watcher replaces the last one, so the test speaks for the
    // latest run.
    void WatchSubmission(const std::string&, std::function<void(const ScoreSubmission&)> changed) override {
        watcher = std::move(changed);
    }
    void GetListTopScore(const std::string&, int, std::function<void(bool, std::vector<LeaderBoardEntry>)> done) override {
        done(ok, entries);
    }
};

} // namespace

TEST_F(GameplaySceneTest, TheBoardShowsWhatTheReadGaveAndNeverLoadsForEver) {
    FixedBoard board;
    // The hook holds the address of a local object, so it has to be cleared before the test
    // returns.
    Hook<ILeaderBoardManager>::set(&board);
    struct Case {
        bool ok;
        int entries;
        const char* status;
    };
    // An empty board and a failed read must end in different words, and neither may stay on
    // loading.
    for (const Case& c : {Case{true, 0, "No scores yet"}, Case{false, 0, "Scores unavailable"}, Case{true, 2, ""}}) {
        board.ok = c.ok;
        board.entries.clear();
        // Scores fall by one per row, 9000 then 8999, so the rows also show that the order is
        // kept.
        for (int i = 0; i < c.entries; ++i) board.entries.push_back({"Player" + std::to_string(i), "DE", 9000 - i});
        gc->resetSimulate();
        driver->step(2);
        gc->startSimulate(0);
        finishRun(1000);
        if (c.entries == 0) {
            EXPECT_TRUE(visible("BoardStatus"));
            EXPECT_EQ(textOf("BoardStatus"), c.status);
        } else {
            EXPECT_FALSE(visible("BoardLoading"));
            EXPECT_EQ(textOf("BoardRow1"), "1. Player0   9000");
            EXPECT_EQ(textOf("BoardRow2"), "2. Player1   8999");
            EXPECT_FALSE(visible("BoardRow3"));
        }
    }
    Hook<ILeaderBoardManager>::clear(&board);
}

// The player's row follows the run's submission: sending, then checked, then its place; a run in
// the season's closing hours says the boards are closed.
TEST_F(GameplaySceneTest, ThePlayersRowFollowsTheRunsWayToTheBoard) {
    FixedBoard board;
    Hook<ILeaderBoardManager>::set(&board);
    gc->resetSimulate();
    driver->step(2);
    gc->startSimulate(0);
    finishRun(1000);
    EXPECT_EQ(textOf("BoardMyPosition"), "Sending your score...");
    // Calling an empty std::function throws, so the loop below must not start without a watcher.
    ASSERT_TRUE(board.watcher);
    using State = ScoreSubmission::State;
    // Each step gives the state, position and note reported and the line expected. Queued shows
    // its note, Placed its position. Dropped comes with a longer note about the level, and the row
    // has its own shorter wording instead.
    const struct {
        State state;
        const char* position;
        const char* note;
        const char* shown;
    } steps[] = {{State::Queued, "", "Waiting for the cloud", "Your score waits: Waiting for the cloud"},
                 {State::Checking, "", "", "Your run is being checked..."},
                 {State::Placed, "7", "", "Your place on this board: 7"},
                 {State::Dropped, "", "Your run on X (5) was not counted: its season closed", "Not counted: its season closed"}};
    for (const auto& step : steps) {
        // No frame is stepped between the report and the check, so the label has to change within
        // the callback.
        board.watcher(ScoreSubmission{"run", "Double Stairs", 1000, step.state, step.position, step.note});
        EXPECT_EQ(textOf("BoardMyPosition"), step.shown);
    }

    // The lock is set before the next run ends; the row then gives the closing notice where the
    // first run read as being sent.
    board.locked = true;
    gc->resetSimulate();
    driver->step(2);
    gc->startSimulate(0);
    finishRun(1000);
    EXPECT_EQ(textOf("BoardMyPosition"), "Boards closed for the new season until 05:00 UTC");
    Hook<ILeaderBoardManager>::clear(&board);
}

TEST_F(GameplaySceneTest, TheRevivalOfferWaitsForItsAdAndAWatchedAdRevives) {
    gc->startSimulate(0.1f);
    ASSERT_TRUE(driver->stepUntil([&] { return gc->isShowRevival; }, 60 * 20));
    // One more frame after the flag, so the panel has followed it on screen.
    driver->step(1);
    EXPECT_TRUE(visible("RevivalPanel"));
    EXPECT_FALSE(visible("CountPanel")) << "one count-down on screen: the offer's own";
    // Accepting the offer starts the advertisement; the revival itself waits until it has been
    // watched.
    hud->ClickRevival();
    HouseAds* ads = VorelBridge::instance()->ads();
    ASSERT_TRUE(ads->isShowing());
    // Stops 0.2 s before the advertisement ends: the offer must still stand, and the run must not
    // have ended behind it.
    driver->advanceSeconds(ads->rewardedSeconds - 0.2); // longer than the offer's own count
    EXPECT_NE(gc->State(), GAMESTATE::POSTGAME);
    EXPECT_TRUE(gc->isShowRevival);
    // The last 0.2 s and a little over a second more, in which the panel closes and the doll goes
    // on.
    driver->advanceSeconds(1.5);
    EXPECT_FALSE(visible("RevivalPanel"));
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING) << "revived";
    // The revived run needs running time, or it would be in the right state and yet not move.
    EXPECT_GT(wd::Time::timeScale(), 0.0f);
}

// Placing props as a player does: buttons clicked, the placer tapped, a tile of the prop picker.
TEST_F(GameplaySceneTest, TapAPlacerPickAPropClearItAndTheChoiceIsRemembered) {
    Level* level = gc->currentLevel.get();
    ASSERT_FALSE(level->placers.empty());
    PropPlacer* placer = level->placers[0];
    PlayerPersistentData::gInstance()->unlockItem("PROP0"); // the crate is the player's
    // Clicks the button itself, wherever it is on screen. The assertion returns from this lambda
    // only, which is enough to keep a missing button from being dereferenced.
    auto click = [](const std::string& name) {
        wd::GameObject* o = wd::GameObject::find(name);
        ASSERT_NE(o, nullptr) << name;
        o->getComponent<wd::Button>()->click();
    };
    // A tap as the mouse makes it: down one frame, up the next.
    auto tapWorld = [this](wd::Vec3 at) {
        // Projected through the camera as it stands now, so the camera has to be at rest: if it
        // moved on before the tap was handled, the tap would miss the placer.
        const wd::Vec3 screen = wd::Camera::main()->worldToScreenPoint(at);
        input->moveMouse(wd::Vec2(screen));
        input->pressMouse();
        driver->step(1);
        input->releaseMouse();
        driver->step(1);
    };
    click("PropsButton");
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_PROPS);
    // Let the camera settle on the overview so that the placer is where the tap lands.
    driver->advanceSeconds(2);
    tapWorld(placer->transform().position());
    ASSERT_NE(wd::GameObject::find("TilePROP0"), nullptr) << "the tap opened the prop picker";
    click("TilePROP0");
    driver->step(1);
    ASSERT_NE(placer->currentProp.get(), nullptr);
    // The prop has to stand on its placer, not just exist; a small offset is allowed.
    EXPECT_LT(glm::distance(placer->currentProp->transform().position(), placer->transform().position()), 0.2f);

    // The empty tile clears it again; a second pick stays and is remembered once confirmed.
    driver->advanceSeconds(2);
    // Tapping a placer that already holds a prop opens the same picker, from which the prop can be
    // changed or removed.
    tapWorld(placer->transform().position());
    click("TilePROP-1");
    EXPECT_EQ(placer->currentProp.get(), nullptr);
    driver->advanceSeconds(2);
    tapWorld(placer->transform().position());
    click("TilePROP0");
    click("ReadyButton");
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    // The first placer's prop 0 comes first, and the three dashes match the three placers, the
    // other two being empty.
    EXPECT_EQ(wd::Prefs::getString("SavedPropDataLevel_" + level->levelName), "0---") << "the first of three placers";
}

// The level's mission shows at the start of a run, says what it pays and slides away again.
TEST_F(GameplaySceneTest, TheMissionPanelShowsTheMissionAndItsReward) {
    auto* panel = wd::GameObject::find("MissionAnchor")->getComponent<PanelMission>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(visible("MissionPanel")) << "Double Stairs has a mission whose doll is not owned";
    EXPECT_EQ(panel->lbDescription->plainText(), "Score more than 5000 points 3 times (0/3)");
    EXPECT_EQ(panel->lbReward->plainText(), "Reward:Crash Test Doll");
    EXPECT_FALSE(visible("MissionTick"));
    // Covers the slide in, the 2.5 s on show and the slide out.
    driver->advanceSeconds(4);
    EXPECT_FALSE(visible("MissionPanel")) << "gone 2.5 s after it slid in";

    // A mission filled in by hand, as the reward text needs neither the scene nor a panel.
    UnlockMission coins;
    coins.missionType = MissionType::Score;
    coins.amount = 100;
    coins.requireTime = 1;
    coins.unlockType = SHOP_TYPE::COIN;
    coins.unlockSID = 500;
    EXPECT_EQ(PanelMission::rewardText(coins), "Reward:500 coins");
    // The same field now has another meaning: for coins it was the amount, for a level it is the
    // number whose name is looked up.
    coins.unlockType = SHOP_TYPE::LEVEL;
    coins.unlockSID = 2;
    EXPECT_EQ(PanelMission::rewardText(coins), "Reward: Saw Corridor");
}

// The rate prompt over the results of every tenth finished run; the coin button pays once, with
// the game marked rated in the same step, and Esc is Later (the results stay).
TEST_F(GameplaySceneTest, TheRatePromptComesOnTheTenthResultsAndItsCoinsArePaidOnce) {
    std::vector<std::string> opened;
    // Records the address instead of opening a browser. The comma makes the lambda return true,
    // which reports the page as opened.
    RatePrompt::openUrl = [&](const std::string& url) { return opened.push_back(url), true; };
    // Chooses which of the two rate buttons the prompt shows, as the checks below on both buttons
    // confirm.
    wd::Prefs::setInt("RateGameEarnCoin", 1);
    // One finished run with a score of 0, which earns no coins of its own.
    auto run = [&] {
        gc->resetSimulate();
        driver->step(2);
        gc->startSimulate(0);
        finishRun(0);
    };
    // Stops one short, so the next run shows that the prompt comes on the tenth and not before.
    for (int i = 0; i < 9; ++i) run();
    EXPECT_FALSE(shown("RateShade")) << "nine runs: no prompt";
    run();
    ASSERT_TRUE(shown("RateShade"));
    EXPECT_TRUE(shown("RateEarnCoinButton"));
    EXPECT_FALSE(shown("RateNormalButton"));
    wd::UIDriver ui(*driver, *input);
    ui.tapKey(wd::Key::Escape);
    EXPECT_FALSE(shown("RateShade")) << "Esc: later";
    driver->step(2);
    EXPECT_TRUE(visible("EndgamePanel")) << "the results stay: Esc answered the prompt, not the results";

    // Putting the prompt off does not end it: the count goes on and reaches ten again.
    for (int i = 0; i < 10; ++i) run();
    ASSERT_TRUE(shown("RateShade")) << "ten runs later, again";
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const int64_t before = profile->Coin();
    // Two calls in a row, as from a double click, must pay 10000 once and open the page once; the
    // list compared below holds a single entry.
    hud->rateGame->RateEarnCoin();
    hud->rateGame->RateEarnCoin();
    EXPECT_EQ(profile->Coin(), before + 10000);
    EXPECT_EQ(opened, std::vector<std::string>{RatePrompt::gamePageUrl});
    EXPECT_FALSE(shown("RateShade"));
    // Another full ten, the point at which an unrated game would ask again.
    for (int i = 0; i < 10; ++i) run();
    EXPECT_FALSE(shown("RateShade")) << "rated: never again";
    // The replacement refers to a local list and is not part of the fixture, so it is taken out
    // before the list goes.
    RatePrompt::openUrl = nullptr;
}
