/*
 * Walks the menu's screens by key, click and direct call and checks which page is on top, what is
 * stored and which scene follows. ScreenStack is the shared centre: its names() lists the open
 * screens from the main one up to the top one, and most checks compare that list. The page to open
 * after a run is handed over through the IMenuReturn hook before the menu scene loads, so helpers
 * load a first scene, speak to the hook and only then load the menu. Other tests follow the
 * settings, level purchases, statistics, music and background crash, some of them down to the
 * preference file on disk.
 */
#include "MenuFixture.h"

#include "common/Hook.h"
#include "core/IMenuReturn.h"
#include "core/CustomizeManager.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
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
#include "ui/LevelCard.h"
#include "ui/LoadUIAsync.h"
#include "ui/MenuBackground.h"
#include "core/SlowTimeOnHit.h"
#include "ui/MenuController.h"
#include "ui/MenuIcon.h"
#include "ui/UIMenu.h"
#include "ui/UIOnlineLevel.h"
#include "ui/UISelectLevel.h"
#include "ui/UISelectLevelEditor.h"
#include "ui/UIStat.h"
#include "ui/UIDailyReward.h"
#include "ui/ComingSoonScreen.h"
#include "ui/MenuReturn.h"
#include "ui/MenuShopUI.h"
#include "ui/ScreenStack.h"
#include "support/Wallet.h"

using wdtest::MenuFixture;

namespace {

using Names = std::vector<std::string>;

// The menu built after the last scene named its page, as it is when the gameplay scene comes back.
class MenuTest : public MenuFixture {
protected:
    // The order matters: the first scene makes the hook available, the hand-back must be stored
    // before the menu is built, and two frames let the menu act on it.
    void openMenuAfter(const std::function<void(IMenuReturn&)>& handBack) {
        engine->scenes().loadScene(scenes::kFirstScene);
        handBack(*Hook<IMenuReturn>::get());
        engine->scenes().loadScene(scenes::kMenu);
        frames->step(2);
    }
    ScreenStack& ui() { return *ScreenStack::gInstance(); }
    std::string top() { return ui().topName(); }
    GameFlowData& hub() { return *GameFlowData::gInstance(); }
    UIMenu& main() { return *ui().panelAs<UIMenu>(MainMenuScreen::kPanel); }
    // Only the top screen's panel is shown.
    void expectOnlyTopShown(const std::string& what) {
        // Comparing IsShow with name == top() checks both directions: the top panel must be
        // visible and each of the other six hidden.
        for (const std::string& name : {MainMenuScreen::kPanel, LevelListScreen::kPanel, StatsScreen::kPanel, ShopScreen::kPanel,
                                        EditorLevelsScreen::kPanel, OnlineLevelsScreen::kPanel, DailyRewardScreen::kPanel})
            EXPECT_EQ(ui().panel(name)->IsShow, name == top()) << what << ": " << name;
    }
};

} // namespace

TEST_F(MenuTest, TheMenuOpensThePageTheLastSceneHandedBackToOnce) {
    // Each row asks for a page, or for several in turn, and gives the full stack expected. The
    // main screen stays at the bottom in every row, so Back has somewhere to go.
    const struct {
        const char* what;
        std::function<void(IMenuReturn&)> handBack;
        Names expected;
    } cases[] = {
        {"nothing asked", [](IMenuReturn&) {}, {"UIMenu"}},
        {"back from a level", [](IMenuReturn& r) { r.ReturnToLevelList(); }, {"UIMenu", "UISelectLevel"}},
        {"back from a test play", [](IMenuReturn& r) { r.ReturnToCustomLevels(); }, {"UIMenu", "UIEditorLevel"}},
        {"the last word counts",
         [](IMenuReturn& r) {
             // Two requests before one menu visit: the later one replaces the earlier, so the
             // custom levels never reach the stack.
             r.ReturnToCustomLevels();
             r.ReturnToLevelList();
         },
         {"UIMenu", "UISelectLevel"}},
        {"the menu itself",
         [](IMenuReturn& r) {
             // Asking for the main menu also cancels an earlier request, leaving the stack with
             // one entry.
             r.ReturnToLevelList();
             r.ReturnToMainMenu();
         },
         {"UIMenu"}},
    };
    for (const auto& c : cases) {
        // All cases run in one test on purpose of the check: a request surviving its visit would
        // show up in the stack of the next case.
        openMenuAfter(c.handBack);
        EXPECT_EQ(ui().names(), c.expected) << c.what;
        expectOnlyTopShown(c.what);
    }
    // The page was taken when acted on: the next visit opens the main screen.
    openMenuAfter([](IMenuReturn& r) { r.ReturnToCustomLevels(); });
    EXPECT_EQ(top(), EditorLevelsScreen::kPanel);
    // No page is asked for this time, so anything above the main screen would be the old request
    // acted on twice.
    openMenuAfter([](IMenuReturn&) {});
    EXPECT_EQ(ui().names(), Names{"UIMenu"});
}

TEST_F(MenuTest, LevelsFromARunReopenTheMenuOnTheLevelListAndMenuOnTheMainScreen) {
    const struct {
        // A pointer to the member function lets both exits of a run share the same steps and
        // checks.
        void (GameController::*leave)();
        Names expected;
    } exits[] = {{&GameController::toLevels, {"UIMenu", "UISelectLevel"}}, {&GameController::toMenu, {"UIMenu"}}};
    for (const auto& e : exits) {
        // Leaving ends the run, so each exit needs a gameplay scene of its own.
        open(scenes::kGameplay);
        GameController* run = GameController::instance();
        ASSERT_NE(run, nullptr);
        (run->*e.leave)();
        // The wait asks for the stack as well as the scene, because the checks below dereference
        // the ScreenStack singleton.
        frames->stepUntil([&] { return active() == scenes::kMenu && ScreenStack::gInstance(); }, 600);
        frames->step(2);
        ASSERT_EQ(active(), scenes::kMenu);
        EXPECT_EQ(ui().names(), e.expected);
        expectOnlyTopShown("back from a run");
    }
}

TEST_F(MenuTest, APendingDailyRewardWinsOverThePageHandedBack) {
    wd::Prefs::setString("DailyReward", "2026:12:22:0"); // collected yesterday
    openMenuAfter([](IMenuReturn& r) { r.ReturnToLevelList(); });
    // The level list is not even under the reward, so closing the reward leads to the main screen
    // and not to the page handed back.
    EXPECT_EQ(ui().names(), (Names{"UIMenu", "UIDailyReward"}));
    expectOnlyTopShown("daily reward");
    driver->tapKey(wd::Key::Escape);
    EXPECT_EQ(top(), MainMenuScreen::kPanel) << "back to the screen under it";
}

TEST_F(MenuTest, BackFromAnOnlineRunTheOnlinePageOpensOnlyWithANetwork) {
    InternetController& net = InternetController::Instance();
    // The controller is shared beyond this test, so its own probe is kept here and put back at the
    // end.
    auto probe = net.interfaceProbe;
    // The answer must be in place before the menu loads, since the network is asked while the
    // handed-back page is being opened.
    net.interfaceProbe = [] { return false; };
    openMenuAfter([](IMenuReturn& r) { r.ReturnToOnlineLevels(); });
    EXPECT_EQ(ui().names(), Names{"UIMenu"}) << "offline: the main screen, not a page that loads for ever";
    MessageBox* box = MessageBoxManager::TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lblTextField->text(), InternetController::NoInternetMessage);

    // In the player's language when the pack has the text.
    openMenuAfter([this](IMenuReturn& r) {
        // The language is chosen before the menu scene loads, so the message box is built with the
        // German text already selected.
        hub().selectedLangpack = hub().langGER;
        r.ReturnToOnlineLevels();
    });
    EXPECT_EQ(MessageBoxManager::TopBox()->lblTextField->text(), "Prüfe deine Internetverbindung und versuche es noch einmal!");
    // English again for whatever runs next on the same hub.
    hub().selectedLangpack = hub().langEN;

    net.interfaceProbe = [] { return true; };
    openMenuAfter([](IMenuReturn& r) { r.ReturnToOnlineLevels(); });
    EXPECT_EQ(ui().names(), (Names{"UIMenu", "UIOnlineLevel"}));
    net.interfaceProbe = probe;
}

TEST_F(MenuTest, TheBackStackReturnsToTheOpenerAndAScreenOpensOnce) {
    open(scenes::kMenu);
    ui().open(std::make_unique<LevelListScreen>());
    ui().open(std::make_unique<StatsScreen>());
    EXPECT_EQ(ui().names(), (Names{"UIMenu", "UISelectLevel", "UIStat"}));
    // Opening the screen that is already on top must not stack a second copy, or Back would need
    // two presses to leave it.
    ui().open(std::make_unique<StatsScreen>());
    EXPECT_EQ(ui().names(), (Names{"UIMenu", "UISelectLevel", "UIStat"})) << "the screen on top: nothing changes";
    expectOnlyTopShown("stats over the level list");
    driver->tapKey(wd::Key::Escape);
    EXPECT_EQ(ui().names(), (Names{"UIMenu", "UISelectLevel"})) << "Esc returns to the screen that opened it";
    expectOnlyTopShown("back on the level list");
    ui().open(std::make_unique<StatsScreen>());
    // The level list already lies below the statistics, so the stack is cut back to it: three
    // entries become two, with no second level list on top.
    ui().open(std::make_unique<LevelListScreen>());
    EXPECT_EQ(ui().names(), (Names{"UIMenu", "UISelectLevel"})) << "a screen lower down: the stack comes back to it";
    driver->tapKey(wd::Key::Backspace);
    EXPECT_EQ(ui().names(), Names{"UIMenu"});
    // Two attempts to leave the last screen, one by key and one by call: both have to be ignored,
    // because an empty stack would show no page at all.
    driver->tapKey(wd::Key::Backspace);
    ui().back();
    EXPECT_EQ(ui().names(), Names{"UIMenu"}) << "the first screen stays";
    EXPECT_FALSE(MessageBoxManager::IsShowing()) << "Backspace on the main screen asks nothing";
    frames->advanceSeconds(0.5);

    ASSERT_TRUE(driver->click("MenuUI/Screens/UIMenu/Panel/Play"));
    EXPECT_EQ(top(), LevelListScreen::kPanel);
    ASSERT_TRUE(driver->click("MenuUI/Screens/UISelectLevel/Panel/Back"));
    EXPECT_EQ(top(), MainMenuScreen::kPanel) << "the back button";
    // The guard counts time, not screens: the tap is refused even though the level list was opened
    // and closed again in between.
    main().ClickPlay(); // within 0.2 s of the first tap
    EXPECT_EQ(top(), MainMenuScreen::kPanel);
    // 0.25 s is just past the 0.2 s guard, so the next call is accepted.
    frames->advanceSeconds(0.25);
    main().ClickPlay();
    EXPECT_EQ(top(), LevelListScreen::kPanel);
}

TEST_F(MenuTest, ADoubleTapOnBackGoesBackOneScreen) {
    open(scenes::kMenu);
    ui().open(std::make_unique<LevelListScreen>());
    ui().open(std::make_unique<ShopScreen>());
    frames->step(20);
    // The second tap lands on the level list's back button, at the same place as the shop's.
    ASSERT_TRUE(driver->click("MenuUI/Screens/UIShop/Panel/Back"));
    // The click itself still lands and returns true; it is the screen's handler that ignores it,
    // which is why the stack is checked separately.
    ASSERT_TRUE(driver->click("MenuUI/Screens/UISelectLevel/Panel/Back"));
    EXPECT_EQ(ui().names(), (Names{"UIMenu", "UISelectLevel"}));
    // The wait is short enough for a player's next deliberate tap to work: the same button that
    // was ignored a moment ago answers now.
    frames->advanceSeconds(0.15);
    ASSERT_TRUE(driver->click("MenuUI/Screens/UISelectLevel/Panel/Back"));
    EXPECT_EQ(ui().names(), Names{"UIMenu"}) << "a later tap counts";
}

TEST_F(MenuTest, SoundSlowMotionAndCameraPunchSwitchesFlipTheSettingsAndTheirIcons) {
    open(scenes::kMenu);
    // A new profile starts with all three switches on, so a single click on each must turn it off.
    EXPECT_EQ(main().sprSound->iconName(), "sound_on");
    EXPECT_EQ(main().sprSlow->iconName(), "oc_sen_on");
    EXPECT_EQ(main().sprPunch->iconName(), "punch_on");
    main().ClickSound();
    main().ClickSlow();
    main().ClickPunch();
    EXPECT_FALSE(PlayerPersistentData::soundOn());
    EXPECT_FALSE(PlayerPersistentData::slowOn());
    EXPECT_FALSE(PlayerPersistentData::punchOn());
    // The default passed here is 1, so a setting that was never written would read as on and fail.
    // The check therefore proves that the 0 was stored.
    EXPECT_EQ(wd::Prefs::getInt("Sound", 1), 0);
    EXPECT_EQ(wd::Prefs::getInt("CameraPunch", 1), 0);
    EXPECT_EQ(main().sprSound->iconName(), "sound_off");
    EXPECT_EQ(main().sprSlow->iconName(), "oc_sen_off");
    EXPECT_EQ(main().sprPunch->iconName(), "punch_off");
    main().ClickSound();
    EXPECT_EQ(main().sprSound->iconName(), "sound_on");

    EXPECT_FALSE(main().groupSetting->activeSelf());
    main().ClickSetting();
    EXPECT_TRUE(main().groupSetting->activeSelf());
    // This tap comes too early and is dropped. The tap after 0.3 + 0.3 = 0.6 s is past the guard
    // and closes the group.
    main().ClickSetting(); // within the settings' 0.5 s guard
    frames->advanceSeconds(0.3);
    EXPECT_TRUE(main().groupSetting->activeSelf());
    frames->advanceSeconds(0.3);
    main().ClickSetting();
    // Closing is not immediate: the group stays active until its tweens have run, so time must
    // pass before it can be seen as inactive.
    frames->advanceSeconds(0.3);
    EXPECT_FALSE(main().groupSetting->activeSelf()) << "closed after its tweens";
}

TEST_F(MenuTest, LevelCardsPlayOwnedLevelsAndBuyLockedOnesWhenTheBalanceAllows) {
    open(scenes::kMenu);
    PlayerPersistentData& profile = *PlayerPersistentData::gInstance();
    // These items must be owned from the start, otherwise a new player would have no level to play
    // and no vehicle to ride.
    for (const char* first : {"LEVEL0", "LEVEL1", "LEVEL2", "VEHICLE0"}) EXPECT_TRUE(profile.hasShopItem(first, 0)) << first;
    ui().open(std::make_unique<LevelListScreen>());
    auto* list = ui().panelAs<UISelectLevel>(LevelListScreen::kPanel);
    ASSERT_GE(list->cards.size(), 1u);
    std::vector<std::string> names;
    for (auto& c : list->cards) names.push_back(c->level->levelName);
    EXPECT_EQ(names.front(), hub().levelList.front()->levelName) << "catalogue order";
    for (auto& c : list->cards) {
        // A missing picture name would make the later lookups meaningless, so it stops the test.
        // The child, its sprite and its image are then checked in turn without dereferencing a
        // null.
        ASSERT_FALSE(c->level->picture.empty()) << c->level->levelName;
        wd::GameObject* picture = c->gameObject().findChild("Picture");
        auto* sprite = picture ? picture->getComponent<wd::UISprite>() : nullptr;
        EXPECT_TRUE(sprite && sprite->image()) << c->level->levelName << " shows its overview picture";
    }

    // A locked level of our own making: too dear, then affordable.
    auto locked = std::make_shared<LevelTemplate>(*hub().levelList.front());
    locked->levelID = 77;
    locked->price = 500;
    locked->coinCount = 5;
    wd::Prefs::setString(locked->collectedCoinKey(), "0,3,");
    LevelCard* card = LevelCard::create(&list->cards.front()->transform(), locked);
    frames->step(1);
    EXPECT_TRUE(card->lockGroup->activeSelf());
    EXPECT_EQ(card->lblCoins->text(), "3/5");
    EXPECT_EQ(card->lblPrice->text(), "500");
    // No balance has been set yet, so this step relies on a new profile holding fewer than 500
    // coins.
    card->Click();
    EXPECT_FALSE(profile.hasShopItem("LEVEL77", 77)) << "not enough coins: nothing happens";
    // 800 coins less the price of 500 must leave 300, so a double charge or a partial one would be
    // noticed.
    wdtest::setBalance(profile, 800);
    card->Click();
    frames->advanceSeconds(1);
    EXPECT_TRUE(profile.hasShopItem("LEVEL77", 77));
    EXPECT_EQ(profile.Coin(), 300);
    EXPECT_FALSE(card->lockGroup->activeSelf()) << "the card re-checked itself";
    EXPECT_EQ(active(), scenes::kMenu) << "buying does not start the level";

    // An owned level starts through the loader in Normal mode at normal speed.
    wd::Time::setFixedDeltaTime(1.0f / 600.0f);
    // The fixed step was just set far below normal, as slow motion would leave it; starting the
    // level has to bring it back to 0.02.
    list->cards.front()->Click();
    EXPECT_EQ(hub().levelPrefab, list->cards.front()->level);
    EXPECT_EQ(hub().currentPlayMode, PlayMode::Normal);
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 0.02f);
    // The click only starts the loader; the scene changes some frames later, which the wait below
    // allows for.
    EXPECT_TRUE(LoadUIAsync::instance()->IsLoading());
    frames->stepUntil([&] { return active() == scenes::kGameplay; }, 30);
    EXPECT_EQ(active(), scenes::kGameplay);
}

TEST_F(MenuTest, TheStatisticsPageReadsTheStoreEachTimeItOpens) {
    open(scenes::kMenu);
    StatsManager::set_STAT_totalDismount(12);
    // The panel exists before its screen is opened and the same object serves both openings, so
    // one pointer is enough for the whole test.
    auto* stats = ui().panelAs<UIStat>(StatsScreen::kPanel);
    ui().open(std::make_unique<StatsScreen>());
    EXPECT_EQ(stats->values.size(), 17u);
    EXPECT_EQ(stats->values[0]->text(), "12");
    ui().back();
    // Changed while the page is closed: labels filled at the first opening would still show the
    // old value if the second did not read the store again.
    StatsManager::set_STAT_maxSpeed(88);
    ui().open(std::make_unique<StatsScreen>());
    EXPECT_EQ(stats->values[15]->text(), "88") << "STAT_maxSpeed is the sixteenth on the page";
}

TEST_F(MenuTest, KeysWalkTheMenuEscapeGoesBackAndAsksBeforeQuitting) {
    open(scenes::kMenu);
    // The focus is not set the moment the scene loads, so the main screen gets time to appear
    // before the keys are used.
    frames->advanceSeconds(0.3);
    ASSERT_NE(wd::KeyboardNavigation::focused(), nullptr);
    EXPECT_EQ(wd::KeyboardNavigation::focused()->gameObject().name(), "Play");
    driver->tapKey(wd::Key::Return); // Play has the focus when the main screen shows
    EXPECT_EQ(top(), LevelListScreen::kPanel);
    driver->tapKey(wd::Key::Escape);
    EXPECT_EQ(top(), MainMenuScreen::kPanel);
    driver->tapKey(wd::Key::Down);
    driver->tapKey(wd::Key::Return); // the first button below Play: Online levels
    frames->step(2);
    // Whether the online page opens depends on the network of the machine running the test, so the
    // page and the message are both accepted.
    EXPECT_TRUE(top() == OnlineLevelsScreen::kPanel || MessageBoxManager::IsShowing()) << top();
    // An open message takes Escape for itself, so it has to be gone before the stack is emptied
    // and the quit question is tried.
    if (MessageBoxManager::IsShowing()) {
        driver->tapKey(wd::Key::Escape);
        frames->advanceSeconds(0.5);
    }
    while (ui().names().size() > 1) ui().back();
    // With only the main screen left, Escape asks before quitting, unlike Backspace, which does
    // nothing there.
    driver->tapKey(wd::Key::Escape);
    ASSERT_TRUE(MessageBoxManager::IsShowing()) << "asks before quitting";
    driver->tapKey(wd::Key::Escape); // Cancel
    frames->advanceSeconds(0.5);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(top(), MainMenuScreen::kPanel);
}

TEST_F(MenuTest, TheBackgroundCrashStartsOnceTheMainScreenShows) {
    open(scenes::kMenu);
    auto* timeline = wd::GameObject::find("PhysicVisualMenu")->getComponent<MenuCrashTimeline>();
    ASSERT_NE(timeline, nullptr);
    // The crash is checked in two stages: first that it has started, then, 1.5 s later, that the
    // doll has travelled far enough to trigger the slow zone.
    frames->advanceSeconds(0.2);
    EXPECT_TRUE(timeline->played());
    frames->advanceSeconds(1.5);
    EXPECT_TRUE(timeline->slowZone->slowing) << "the doll reached the slow-motion zone";
}

TEST_F(MenuTest, TheMenuPlaysTheChosenMusicWhileSoundIsOnAndFollowsTheChoice) {
    open(scenes::kMenu);
    MenuController* menu = MenuController::Instance();
    ASSERT_TRUE(menu && menu->bgMusic);
    wd::AudioSource& music = *menu->bgMusic;
    ASSERT_TRUE(music.clip) << "the first sample's clip is one of ours";
    EXPECT_TRUE(music.isPlaying());
    // Kept to tell later that the choice really changed the clip and did not merely restart the
    // same one.
    const auto firstClip = music.clip;

    main().ClickSound();
    // No frame is stepped between the switch and this check, so the music has to react within the
    // click itself.
    EXPECT_FALSE(music.isPlaying()) << "sound off stops the music";
    main().ClickSound();
    EXPECT_TRUE(music.isPlaying());

    const auto& samples = GameFlowData::gInstance()->backgroundMusicSamples;
    ASSERT_GE(samples.size(), 2u);
    CustomizeManager::setBackgroundMusic(samples[1]);
    EXPECT_NE(music.clip, firstClip) << "a new choice changes the clip at once";
    EXPECT_TRUE(music.isPlaying());

    main().ClickSound();
    // Changing the clip must not start playback by itself; only the sound switch decides whether
    // anything is heard.
    CustomizeManager::setBackgroundMusic(samples[0]);
    EXPECT_FALSE(music.isPlaying()) << "a new choice while sound is off stays silent";
}

// Killed between taking the coins and owning the level: the old balance and no level, never the
// coins gone and the level still locked.
TEST_F(MenuTest, ALevelBoughtFromTheListIsOneStepThatAKillCannotSplit) {
    open(scenes::kMenu);
    PlayerPersistentData& profile = *PlayerPersistentData::gInstance();
    wdtest::setBalance(profile, 800);
    // The same purchase is used for the interrupted attempt and for the complete one, so the two
    // outcomes differ only by the kill.
    auto buy = [] { MenuController::Instance()->ShowConfirmUnlock("LEVEL77", 500, nullptr); };
    // The kill is placed at the write of the owned items, the point where coins could already be
    // gone with nothing to show for them.
    ASSERT_TRUE(wdtest::killedBeforeWriting("ShopItemOwned", buy));
    // A separate handle on the file shows what is really on disk; the profile in memory could not
    // prove that.
    auto kept = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    EXPECT_EQ(kept->getString("Coin"), "800");
    EXPECT_EQ(kept->getString("ShopItemOwned").find("LEVEL77"), std::string::npos);
    // Run to its end, the purchase must change both values together: 800 - 500 = 300 coins and the
    // level in the owned list.
    buy();
    auto after = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
    EXPECT_EQ(after->getString("Coin"), "300");
    EXPECT_NE(after->getString("ShopItemOwned").find("LEVEL77"), std::string::npos);
}
