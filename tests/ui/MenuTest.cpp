/*
 * Plays through the main menu without a window: which screen it opens on, taps, keys, level cards,
 * statistics, music and the crash in the background. Flags that one scene leaves for the next live
 * in GameFlowData, so openMenuAfter sets them between loading the first scene and building the
 * menu; the other tests use the fixture's open. SwitchState and BackToLastState move the menu
 * between its screens, and the state, the screens' IsShow and the message box tell what the player
 * would see. Buttons ignore a second tap that comes too soon, so the tests advance time where a
 * tap has to count.
 */
#include "MenuFixture.h"

#include "common/Hook.h"
#include "core/CustomizeManager.h"
#include "core/GameFlowData.h"
#include "core/IDailyReward.h"
#include "core/StatsManager.h"
#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "online/InternetController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "ui/ControllerUIMenu.h"
#include "ui/LevelCard.h"
#include "ui/LoadUIAsync.h"
#include "ui/MenuBackground.h"
#include "core/SlowTimeOnHit.h"
#include "ui/MenuController.h"
#include "ui/MenuIcon.h"
#include "ui/UIMenu.h"
#include "ui/UISelectLevel.h"
#include "ui/UIStat.h"

using wdtest::MenuFixture;

namespace {

// Reports a reward that is due, whenever it is asked. The hook is given its bare address, so it
// must be cleared before the object goes out of scope.
struct PendingDailyReward : IDailyReward {
    bool ClaimToday() override { return true; }
};

// The menu built after the flags are set, as it is when the gameplay scene comes back to it.
class MenuTest : public MenuFixture {
protected:
    void openMenuAfter(const std::function<void(GameFlowData&)>& setFlags) {
        // Brings up the GameFlowData instance that the next line hands to setFlags.
        engine->scenes().loadScene(scenes::kFirstScene);
        setFlags(*GameFlowData::gInstance());
        engine->scenes().loadScene(scenes::kMenu);
        frames->step(2);
    }
    ControllerUIMenu& ui() { return *ControllerUIMenu::gInstance(); }
    MenuUIState state() { return ui().GetCurrentState(); }
    GameFlowData& hub() { return *GameFlowData::gInstance(); }
    UIMenu& main() { return *dynamic_cast<UIMenu*>(ui().uiMenu.get()); }
};

} // namespace

TEST_F(MenuTest, TheMenuOpensTheScreenTheLastSceneAskedForOnce) {
    // One combination of the two flags in each row, with the screen it must lead to. The last row
    // fixes the order in which they are looked at.
    const struct {
        const char* what;
        bool levels, editor;
        MenuUIState expected;
    } cases[] = {
        {"no flag", false, false, MenuUIState::Menu},
        {"back from a level", true, false, MenuUIState::SelectLevel},
        {"back from a test play", false, true, MenuUIState::Editor},
        {"both: the level list first", true, true, MenuUIState::SelectLevel},
    };
    for (const auto& c : cases) {
        openMenuAfter([&](GameFlowData& h) {
            // Both flags are assigned in every case, false included, so that one left standing by
            // the case before cannot decide this one.
            h.loadLevelsList = c.levels;
            h.loadEditorLevel = c.editor;
        });
        EXPECT_EQ(state(), c.expected) << c.what;
        EXPECT_FALSE(hub().loadLevelsList && c.expected == MenuUIState::SelectLevel) << c.what << ": the flag is cleared";
        EXPECT_TRUE(ui().screenOf(c.expected)->IsShow) << c.what;
        // Together with the check above this means that exactly one screen is on show.
        for (auto& [s, screen] : ui().gameUIs())
            if (s != c.expected) EXPECT_FALSE(screen->IsShow) << c.what << ": " << menuStateName(s);
    }
    // The editor flag was cleared when acted on: the next visit opens the main screen.
    openMenuAfter([](GameFlowData& h) { h.loadEditorLevel = true; });
    EXPECT_EQ(state(), MenuUIState::Editor);
    openMenuAfter([](GameFlowData&) {});
    EXPECT_EQ(state(), MenuUIState::Menu);
}

TEST_F(MenuTest, APendingDailyRewardWinsOverEveryFlag) {
    PendingDailyReward daily;
    // Set before the menu is built, because the choice of the first screen is made while it opens.
    Hook<IDailyReward>::set(&daily);
    openMenuAfter([](GameFlowData& h) {
        h.loadLevelsList = true;
        h.loadEditorLevel = true;
        h.loadOnlineLevel = true;
    });
    EXPECT_EQ(state(), MenuUIState::DailyReward);
    // The checks above are EXPECT and not ASSERT, so this line is reached even when one fails and
    // no pointer to the dead local stays in the hook.
    Hook<IDailyReward>::clear(&daily);
}

TEST_F(MenuTest, BackFromAnOnlineRunTheOnlinePageOpensOnlyWithANetwork) {
    InternetController& net = InternetController::Instance();
    // Kept so that the real probe can be put back at the end; the controller is shared, and later
    // tests would see the faked network.
    auto probe = net.interfaceProbe;
    net.interfaceProbe = [] { return false; };
    openMenuAfter([](GameFlowData& h) { h.loadOnlineLevel = true; });
    EXPECT_EQ(state(), MenuUIState::Menu) << "offline: the main screen, not a page that loads for ever";
    // The flag is used up even though the page did not open, so the next visit to the menu does
    // not try again.
    EXPECT_FALSE(hub().loadOnlineLevel);
    MessageBox* box = MessageBoxManager::TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lblTextField->text(), InternetController::NoInternetMessage);

    // In the player's language when the pack has the text.
    openMenuAfter([](GameFlowData& h) {
        h.selectedLangpack = h.langGER;
        h.loadOnlineLevel = true;
    });
    EXPECT_EQ(MessageBoxManager::TopBox()->lblTextField->text(), "Prüfe deine Internetverbindung und versuche es noch einmal!");
    // The chosen language sits on the hub and outlives a change of scene, so it is set back by
    // hand.
    hub().selectedLangpack = hub().langEN;

    net.interfaceProbe = [] { return true; };
    openMenuAfter([](GameFlowData& h) { h.loadOnlineLevel = true; });
    EXPECT_EQ(state(), MenuUIState::Online);
    net.interfaceProbe = probe;
}

TEST_F(MenuTest, SwitchingToTheShownStateDoesNothingAndTwoQuickTapsOnPlaySwitchOnce) {
    open(scenes::kMenu);
    ui().SwitchState(MenuUIState::Stat);
    ASSERT_EQ(ui().lastState, MenuUIState::Menu);
    // If this second switch were carried out, lastState would become Stat and BackToLastState
    // below would have nowhere to go but the same page.
    ui().SwitchState(MenuUIState::Stat);
    EXPECT_EQ(ui().lastState, MenuUIState::Menu) << "lastState is kept";
    ui().BackToLastState();
    EXPECT_EQ(state(), MenuUIState::Menu);
    frames->advanceSeconds(0.5);

    ASSERT_TRUE(driver->click("MenuUI/ControllerUIMenu/UIMenu/Panel/Play"));
    EXPECT_EQ(state(), MenuUIState::SelectLevel);
    // Goes back without stepping a frame, so the next ClickPlay still falls inside the guard. The
    // state staying at Menu shows that the tap was swallowed.
    ui().SwitchState(MenuUIState::Menu);
    main().ClickPlay(); // within 0.2 s of the first tap
    EXPECT_EQ(state(), MenuUIState::Menu);
    // 15 frames at 60 a second, just past the guard of 0.2 s.
    frames->advanceSeconds(0.25);
    main().ClickPlay();
    EXPECT_EQ(state(), MenuUIState::SelectLevel);
}

TEST_F(MenuTest, SoundAndSlowMotionSwitchesFlipTheSettingsAndTheirIcons) {
    open(scenes::kMenu);
    // Nothing is stored yet in this test, so both icons show the defaults: sound and slow motion
    // on.
    EXPECT_EQ(main().sprSound->iconName(), "sound_on");
    EXPECT_EQ(main().sprSlow->iconName(), "oc_sen_on");
    main().ClickSound();
    main().ClickSlow();
    EXPECT_FALSE(PlayerPersistentData::soundOn());
    EXPECT_FALSE(PlayerPersistentData::slowOn());
    // The fallback passed here is 1, so reading 0 proves that the setting was written to the
    // store.
    EXPECT_EQ(wd::Prefs::getInt("Sound", 1), 0);
    EXPECT_EQ(main().sprSound->iconName(), "sound_off");
    EXPECT_EQ(main().sprSlow->iconName(), "oc_sen_off");
    main().ClickSound();
    EXPECT_EQ(main().sprSound->iconName(), "sound_on");

    EXPECT_FALSE(main().groupSetting->activeSelf());
    main().ClickSetting();
    EXPECT_TRUE(main().groupSetting->activeSelf());
    main().ClickSetting(); // within the settings' 0.5 s guard
    // Long enough for the group to vanish if the second tap had been taken: the real closing below
    // is done within the same 0.3 s.
    frames->advanceSeconds(0.3);
    EXPECT_TRUE(main().groupSetting->activeSelf());
    // Now 0.6 s after the first tap, so the guard is over and the next tap counts.
    frames->advanceSeconds(0.3);
    main().ClickSetting();
    frames->advanceSeconds(0.3);
    EXPECT_FALSE(main().groupSetting->activeSelf()) << "closed after its tweens";
}

TEST_F(MenuTest, LevelCardsPlayOwnedLevelsAndBuyLockedOnesWhenTheBalanceAllows) {
    open(scenes::kMenu);
    PlayerPersistentData& profile = *PlayerPersistentData::gInstance();
    // Nothing has been bought yet, so these four are what a new profile owns from the start.
    for (const char* first : {"LEVEL0", "LEVEL1", "LEVEL2", "VEHICLE0"}) EXPECT_TRUE(profile.hasShopItem(first, 0)) << first;
    ui().SwitchState(MenuUIState::SelectLevel);
    auto* list = dynamic_cast<UISelectLevel*>(ui().uiSelectLevel.get());
    ASSERT_GE(list->cards.size(), 1u);
    std::vector<std::string> names;
    for (auto& c : list->cards) names.push_back(c->level->levelName);
    EXPECT_EQ(names.front(), hub().levelList.front()->levelName) << "catalogue order";
    for (auto& c : list->cards) {
        ASSERT_FALSE(c->level->picture.empty()) << c->level->levelName;
        wd::GameObject* picture = c->gameObject().findChild("Picture");
        // Both lookups may give null; the check below then fails with the level's name instead of
        // crashing.
        auto* sprite = picture ? picture->getComponent<wd::UISprite>() : nullptr;
        EXPECT_TRUE(sprite && sprite->image()) << c->level->levelName << " shows its overview picture";
    }

    // A locked level of our own making: too dear, then affordable.
    auto locked = std::make_shared<LevelTemplate>(*hub().levelList.front());
    // An id outside the profile's purchases makes the copied level locked, and 500 is more than a
    // new profile's balance.
    locked->levelID = 77;
    locked->price = 500;
    locked->coinCount = 5;
    wd::Prefs::setString(locked->collectedCoinKey(), "0,3,");
    LevelCard* card = LevelCard::create(&list->cards.front()->transform(), locked);
    frames->step(1);
    EXPECT_TRUE(card->lockGroup->activeSelf());
    EXPECT_EQ(card->lblCoins->text(), "3/5");
    EXPECT_EQ(card->lblPrice->text(), "500");
    card->Click();
    EXPECT_FALSE(profile.hasShopItem("LEVEL77", 77)) << "not enough coins: nothing happens";
    // 800 covers the price of 500 and must leave 300, so the level is charged once and in full.
    profile.setCoin(800);
    card->Click();
    frames->advanceSeconds(1);
    EXPECT_TRUE(profile.hasShopItem("LEVEL77", 77));
    EXPECT_FLOAT_EQ(profile.Coin(), 300);
    EXPECT_FALSE(card->lockGroup->activeSelf()) << "the card re-checked itself";
    EXPECT_EQ(active(), scenes::kMenu) << "buying does not start the level";

    // An owned level starts through the loader in Normal mode at normal speed.
    wd::Time::setFixedDeltaTime(1.0f / 600.0f);
    list->cards.front()->Click();
    EXPECT_EQ(hub().levelPrefab, list->cards.front()->level);
    EXPECT_EQ(hub().currentPlayMode, PlayMode::Normal);
    // The step was set to 1/600 s above, so 0.02 shows that starting a level restores the physics
    // step and does not inherit the old one.
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 0.02f);
    // The click only starts the loading; the scene changes in the frames that follow.
    EXPECT_TRUE(LoadUIAsync::instance()->IsLoading());
    frames->stepUntil([&] { return active() == scenes::kGameplay; }, 30);
    EXPECT_EQ(active(), scenes::kGameplay);
}

TEST_F(MenuTest, TheStatisticsPageReadsTheStoreEachTimeItOpens) {
    open(scenes::kMenu);
    StatsManager::set_STAT_totalDismount(12);
    auto* stats = dynamic_cast<UIStat*>(ui().uiStat.get());
    ui().SwitchState(MenuUIState::Stat);
    EXPECT_EQ(stats->values.size(), 17u);
    EXPECT_EQ(stats->values[0]->text(), "12");
    ui().SwitchState(MenuUIState::Menu);
    // Written while the page is closed. 88 can appear only if opening reads the store again;
    // values kept from the first opening would still show the old speed.
    StatsManager::set_STAT_maxSpeed(88);
    ui().SwitchState(MenuUIState::Stat);
    EXPECT_EQ(stats->values[15]->text(), "88") << "STAT_maxSpeed is the sixteenth on the page";
}

TEST_F(MenuTest, KeysWalkTheMenuEscapeGoesBackAndAsksBeforeQuitting) {
    open(scenes::kMenu);
    frames->advanceSeconds(0.3);
    ASSERT_NE(wd::KeyboardNavigation::focused(), nullptr);
    EXPECT_EQ(wd::KeyboardNavigation::focused()->gameObject().name(), "Play");
    driver->tapKey(wd::Key::Return); // Play has the focus when the main screen shows
    EXPECT_EQ(state(), MenuUIState::SelectLevel);
    driver->tapKey(wd::Key::Escape);
    EXPECT_EQ(state(), MenuUIState::Menu);
    driver->tapKey(wd::Key::Down);
    driver->tapKey(wd::Key::Return); // the first button below Play: Online levels
    frames->step(2);
    // The network probe is the real one here, so the outcome depends on the machine: the Online
    // page with a network, a message box without. Either proves that the key reached the button.
    EXPECT_TRUE(state() == MenuUIState::Online || MessageBoxManager::IsShowing()) << menuStateName(state());
    if (MessageBoxManager::IsShowing()) {
        // The box has to be gone before the Escape that follows, which is meant to bring up the
        // question about quitting.
        driver->tapKey(wd::Key::Escape);
        frames->advanceSeconds(0.5);
    }
    // Both outcomes above continue from here; if the menu is already on this screen, the call does
    // nothing.
    ui().SwitchState(MenuUIState::Menu);
    driver->tapKey(wd::Key::Escape);
    ASSERT_TRUE(MessageBoxManager::IsShowing()) << "asks before quitting";
    driver->tapKey(wd::Key::Escape); // Cancel
    frames->advanceSeconds(0.5);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(state(), MenuUIState::Menu);
}

TEST_F(MenuTest, TheBackgroundCrashStartsOnceTheMainScreenShows) {
    open(scenes::kMenu);
    auto* timeline = wd::GameObject::find("PhysicVisualMenu")->getComponent<MenuCrashTimeline>();
    ASSERT_NE(timeline, nullptr);
    frames->advanceSeconds(0.2);
    EXPECT_TRUE(timeline->played());
    // This makes 1.7 s since the menu opened. The check below depends on where the doll is by
    // then, so a change to the crash's layout or timing can break it.
    frames->advanceSeconds(1.5);
    EXPECT_TRUE(timeline->slowZone->slowing) << "the doll reached the slow-motion zone";
}

TEST_F(MenuTest, TheMenuPlaysTheChosenMusicWhileSoundIsOnAndFollowsTheChoice) {
    open(scenes::kMenu);
    MenuController* menu = MenuController::Instance();
    ASSERT_TRUE(menu && menu->bgMusic);
    // The same source is watched throughout: a new choice is expected to swap its clip, not to
    // replace the source.
    wd::AudioSource& music = *menu->bgMusic;
    ASSERT_TRUE(music.clip) << "the first sample's clip is one of ours";
    EXPECT_TRUE(music.isPlaying());
    // A copy of the handle, since music.clip itself changes when another sample is chosen.
    const auto firstClip = music.clip;

    main().ClickSound();
    EXPECT_FALSE(music.isPlaying()) << "sound off stops the music";
    main().ClickSound();
    EXPECT_TRUE(music.isPlaying());

    const auto& samples = GameFlowData::gInstance()->backgroundMusicSamples;
    ASSERT_GE(samples.size(), 2u);
    CustomizeManager::setBackgroundMusic(samples[1]);
    EXPECT_NE(music.clip, firstClip) << "a new choice changes the clip at once";
    EXPECT_TRUE(music.isPlaying());

    // Sound goes off before the choice is made, so the new clip has to be taken without starting
    // to play.
    main().ClickSound();
    CustomizeManager::setBackgroundMusic(samples[0]);
    EXPECT_FALSE(music.isPlaying()) << "a new choice while sound is off stays silent";
}
