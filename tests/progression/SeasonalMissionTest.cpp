/*
 * Checks the seasonal missions from the goal tables up to the prizes paid into the profile. Time
 * comes from a clock the tests set by hand, and progress, experience and collected flags are read
 * back from a real preference store under their key strings. Most controller tests call start()
 * first and look missions up by type, and a second start() stands for a relaunch on the same
 * store. The bar and countdown tests need no controller, since they call static functions.
 */
#include "progression/GameClock.h"
#include "progression/HalloweenMissionController.h"
#include "progression/PlayerPersistentData.h"
#include "support/TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Prefab.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using Type = HalloweenMissionType;

// Seconds since the epoch of a UTC moment.
int64_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // For 2026-10-30 04:32:31 the time part is 4 * 3600 + 32 * 60 + 31 = 16351 seconds on top of
    // that day's midnight.
    return daysSinceEpoch({year, month, day}) * 86400 + hour * 3600 + minute * 60 + second;
}

// The game's clock at a moment the test moves.
struct UtcClock : GameClock {
    // The fixture registers this object's address as the current clock, so an assignment here is
    // what the next secondsNow() call returns, with no frame step needed.
    int64_t now = 0;
    int64_t secondsNow() const override { return now; }
};

// A three-day event from 2026-10-30 with a Login on each day, on the real store and wallet, and a
// clock the test moves.
class SeasonalMissionTest : public ::testing::Test {
protected:
    // Both globals, the store and the clock, are set before the profile object is instantiated.
    // The opening time, 09:00 on the first day, lies well inside day 0, so tests that leave the
    // clock alone see the first list of missions.
    SeasonalMissionTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        clock.now = utc(2026, 10, 30, 9);
        GameClock::setCurrent(&clock);
        wd::instantiate(wd::Prefab{"PlayerPersistentData", [](wd::GameObject& root) {
                                       root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad = true;
                                   }});
        event.name = "Test Nights";
        event.firstDay = {2026, 10, 30};
        event.days = {{Type::Login, Type::DoFlip, Type::DismountTime},
                      {Type::Login, Type::DoFlip, Type::BreakBone},
                      {Type::Login, Type::OnAir}};
        // Milestones and prize keys pair up by index: 300 experience, index 2, earns DOLL3. The
        // first milestone is 0, so its prize is within reach as soon as the event runs.
        event.mileStones = {0, 100, 300, 600, 1000};
        event.prizeKeys = {"DOLL2", "VEHICLE12", "DOLL3", "DOLL4", "DOLL5"};
    }
    // The globals point into members, so they are cleared here, before those members are
    // destroyed.
    ~SeasonalMissionTest() override {
        GameClock::setCurrent(nullptr);
        wd::PreferenceStore::setCurrent(nullptr);
    }

    // A controller as the game makes one at start-up.
    HalloweenMissionController* start() {
        // A relaunch destroys the old controller and steps one frame so that the destruction takes
        // effect before a successor is made. Look missions up again after calling this, because
        // mission() goes through the new controller.
        if (controller) {
            controller->gameObject().destroy();
            driver.step(1);
        }
        // The event is copied into the component while the prefab is built, so a change to the
        // fixture's event reaches a controller only through a later start().
        wd::GameObject* o = wd::instantiate(wd::Prefab{"HalloweenMissionController", [this](wd::GameObject& root) {
                                                           auto* c = root.addComponent<HalloweenMissionController>();
                                                           c->events = {event};
                                                       }});
        controller = o->getComponent<HalloweenMissionController>();
        return controller;
    }

    HalloweenMission& mission(Type type) {
        // Needs a started controller. Throwing on a type that is not in today's list, or on a day
        // outside the event, fails the test with a message instead of handing back a bad
        // reference.
        for (auto& m : controller->todayMission())
            if (m->type == type) return *m;
        throw std::runtime_error("no such mission today");
    }

    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    wd::Engine engine;
    // Constructed from the engine, so it has to be declared after it.
    wd::HeadlessDriver driver{engine, 1.0 / 60.0};
    SeasonalEvent event;
    UtcClock clock;
    // Not owned: the engine's object holds the component, and start() replaces this pointer.
    HalloweenMissionController* controller = nullptr;
};

} // namespace

// Goals and rewards may grow with the day: flips go from 5 for 130 on day 0 to 13 for 170 on day
// 2, while a login stays at 1 for 100. A value outside the known types gives zeros and an empty
// text.
TEST(HalloweenMission, GoalExpAndTextFollowTheTypeAndTheDay) {
    const struct {
        int day;
        Type type;
        float goal, exp;
        const char* description;
    } cases[] = {
        {0, Type::Login, 1, 100, "Login {0}"},
        {3, Type::Login, 1, 100, "Login {0}"},
        {0, Type::DoFlip, 5, 130, "Do {0} flips"},
        {2, Type::DoFlip, 13, 170, "Do {0} flips"},
        {1, Type::DismountTime, 7, 120, "Complete {0} dismounts"},
        {1, Type::TotalScore, 80000, 125, "Score {0} totals"},
        {2, Type::BreakBone, 13, 190, "Break {0} bone"},
        {1, Type::OnAir, 18, 130, "On air {0} seconds"},
        {1, Type::BreakVehiclePart, 22, 130, "Break {0} vehicle parts"},
        {1, Type(99), 0, 0, ""},
    };
    for (const auto& c : cases) {
        const HalloweenMission m(c.day, c.type);
        EXPECT_EQ(m.Amount(), c.goal) << m.Key();
        EXPECT_EQ(m.Exp(), c.exp) << m.Key();
        EXPECT_EQ(m.Description(), c.description) << m.Key();
    }
    // Day index and type name form the prefix of the stored entries, which add _Progress or
    // _Collected. Changing the format would leave players' saved progress under keys that are no
    // longer read.
    EXPECT_EQ(HalloweenMission(2, Type::DoFlip).Key(), "Halloween_2_DoFlip");
}

TEST_F(SeasonalMissionTest, TheTextTruncatesProgressAndCapsItAtTheGoal) {
    HalloweenMission m(0, Type::DismountTime);
    // Truncation keeps 3.9 at 3, so the text does not run ahead of the real count, and the cap
    // shows 7 as 5 although progress itself may pass the goal. The reward in front stays the same
    // throughout.
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0, "(110 EXP) Complete (0/5) dismounts"},
                 {3.9f, "(110 EXP) Complete (3/5) dismounts"},
                 {7, "(110 EXP) Complete (5/5) dismounts"}};
    for (const auto& c : cases) {
        m.setProgress(c.progress);
        EXPECT_EQ(m.ToString(), c.text);
    }
}

TEST_F(SeasonalMissionTest, RunsFeedTodaysMissionsOfTheirKindAndProgressPersistsPastTheGoal) {
    start();
    int changes = 0;
    // Attached to the flip mission alone, so it counts the two flip reports. That the BreakBone
    // report was dropped is shown by the stored value checked further down.
    mission(Type::DoFlip).OnProgressChange.add([&] { ++changes; });
    controller->AddMissionProgress(Type::DoFlip, 4);
    controller->AddMissionProgress(Type::DoFlip, 3.5f);
    controller->AddMissionProgress(Type::BreakBone, 9); // not among today's
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(mission(Type::DoFlip).Progress(), 7.5f);
    EXPECT_TRUE(mission(Type::DoFlip).IsCompleted());
    EXPECT_FLOAT_EQ(mission(Type::DismountTime).Progress(), 0);
    EXPECT_FLOAT_EQ(wd::Prefs::getFloat("Halloween_0_DoFlip_Progress"), 7.5f);
    // BreakBone belongs to day 1 of the event, hence the 1 in the key.
    EXPECT_FLOAT_EQ(wd::Prefs::getFloat("Halloween_1_BreakBone_Progress"), 0) << "tomorrow's mission counted today";

    // The new controller can know the 7.5 only from the store, since the old one has been
    // destroyed.
    start(); // the next launch
    EXPECT_FLOAT_EQ(mission(Type::DoFlip).Progress(), 7.5f);
}

TEST_F(SeasonalMissionTest, CollectingAMissionAddsItsExpOnceAndOnlyWhenComplete) {
    start();
    std::vector<float> totals;
    controller->OnExpChange.add([&](float total) { totals.push_back(total); });
    HalloweenMission& flips = mission(Type::DoFlip);
    // The day 0 goal is 5 flips, so 4 is refused and one more makes the mission collectable.
    controller->AddMissionProgress(Type::DoFlip, 4);
    EXPECT_FALSE(controller->CollectMission(flips)) << "4 of 5 flips";
    controller->AddMissionProgress(Type::DoFlip, 1);
    EXPECT_TRUE(controller->CollectMission(flips));
    EXPECT_FALSE(controller->CollectMission(flips));
    EXPECT_TRUE(controller->CollectMission(mission(Type::Login)));
    // The signal carries the running total, not the amount added: 130 for the flips, then 130 +
    // 100 with the login. The two refused calls send nothing.
    EXPECT_EQ(totals, (std::vector<float>{130, 230}));
    EXPECT_FLOAT_EQ(wd::Prefs::getFloat("HalloweenTotalExp"), 230);
    EXPECT_EQ(wd::Prefs::getInt("Halloween_0_DoFlip_Collected"), 1);
}

TEST(SeasonalMissionBar, FillsAQuarterPerMilestoneLinearlyBetweenThem) {
    const std::array<float, 5> m = {0, 100, 300, 600, 1000};
    const struct {
        float exp, fill;
    } cases[] = {{0, 0},        {50, 0.125f}, {100, 0.25f},  {200, 0.375f}, {300, 0.5f},
                 {450, 0.625f}, {600, 0.75f}, {800, 0.875f}, {1000, 1},     {5000, 1}};
    // Each of the four gaps is worth a quarter whatever its width. At 450 the bar has passed two
    // gaps and half of the one from 300 to 600, so 0.5 + 0.5 * 0.25 = 0.625. Above the last
    // milestone it stays at 1.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(HalloweenMissionController::ExpFill(c.exp, m), c.fill) << c.exp;
}

TEST_F(SeasonalMissionTest, MilestonePrizesAreReachedByExpAndGrantedOnceThroughTheWallet) {
    start();
    // Written behind the running controller's back: the checks below hold because the total is
    // read from the store when asked for, not remembered from the start.
    wd::Prefs::setFloat("HalloweenTotalExp", 300); // exactly the third milestone
    // Reaching is inclusive, so 300 gives indexes 0, 1 and 2 but not 3, which needs 600.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(controller->PrizeReached(i), i <= 2) << i;
    std::vector<std::string> unlocked;
    PlayerPersistentData::gInstance()->OnUnlockItem.add([&](const std::string& item) { unlocked.push_back(item); });
    EXPECT_FALSE(controller->CollectPrize(3));
    EXPECT_TRUE(controller->CollectPrize(2));
    EXPECT_FALSE(controller->CollectPrize(2));
    EXPECT_TRUE(controller->PrizeCollected(2));
    EXPECT_EQ(unlocked, (std::vector<std::string>{"DOLL3"}));
    EXPECT_EQ(wd::Prefs::getInt("Halloween_Rewarded_DOLL3"), 1);
    // The refused second collection must not add the item again, so the list is counted rather
    // than just searched.
    const auto owned = PlayerPersistentData::gInstance()->listShopItemOwned();
    EXPECT_EQ(std::count(owned.begin(), owned.end(), "DOLL3"), 1);
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), 0) << "a prize is an item, not coins";

    // The menu's dot: something waits until every reached prize and complete mission is collected.
    EXPECT_TRUE(controller->HasSomethingToCollect()); // prizes 0 and 1, and the day's login
    EXPECT_TRUE(controller->CollectPrize(0));
    EXPECT_TRUE(controller->CollectPrize(1));
    EXPECT_TRUE(controller->HasSomethingToCollect()) << "the login";
    // The login lifts the total from 300 to 400, still short of 600, so no further prize comes
    // within reach and the dot can go out.
    EXPECT_TRUE(controller->CollectMission(mission(Type::Login)));
    EXPECT_FALSE(controller->HasSomethingToCollect());
}

TEST_F(SeasonalMissionTest, TheEventRunsOnlyOnItsDaysAndEachUtcDayBringsItsMissions) {
    const struct {
        int64_t at;
        int day;
    } cases[] = {
        {utc(2026, 10, 29, 23, 59, 59), -1}, {utc(2026, 10, 30, 0, 0, 0), 0}, {utc(2026, 10, 31, 23, 0, 0), 1},
        {utc(2026, 11, 1, 12), 2},           {utc(2026, 11, 2, 0, 0, 0), -1},
    };
    // Started once, before the loop: the day has to follow the clock at each query, not stay fixed
    // at what it was on launch.
    start();
    for (const auto& c : cases) {
        clock.now = c.at;
        EXPECT_EQ(controller->currentDay(), c.day) << c.at;
        EXPECT_EQ(controller->currentEvent() != nullptr, c.day >= 0);
        // The lists differ in length, three missions on days 0 and 1 and two on day 2, so a stale
        // list from an earlier day would show up here.
        EXPECT_EQ(controller->todayMission().size(), c.day >= 0 ? event.days[size_t(c.day)].size() : 0u);
        for (auto& m : controller->todayMission()) EXPECT_EQ(m->day, c.day);
    }
    controller->AddMissionProgress(Type::DoFlip, 3); // no event: nothing to count
    // The clock is still at the last case, after the event. The first milestone asks for 0
    // experience, yet without an event no prize counts as reached.
    EXPECT_FALSE(controller->PrizeReached(0));
}

// Nothing else reports Login missions: each UTC day's first start does, once.
TEST_F(SeasonalMissionTest, TheDaysFirstStartCompletesItsLoginMissionOnce) {
    start();
    EXPECT_TRUE(mission(Type::Login).IsCompleted());
    EXPECT_FLOAT_EQ(mission(Type::Login).Progress(), 1);
    // Login progress is stored, so a repeated start must leave it at 1 rather than count a second
    // login.
    start(); // again the same day
    EXPECT_FLOAT_EQ(mission(Type::Login).Progress(), 1);

    // No start() and no frame step follow, so the new day's login has to be completed by the
    // queries themselves.
    clock.now = utc(2026, 10, 31, 0, 0, 5); // the game kept running past midnight
    EXPECT_EQ(controller->currentDay(), 1);
    EXPECT_TRUE(mission(Type::Login).IsCompleted());
    EXPECT_FLOAT_EQ(wd::Prefs::getFloat("Halloween_0_Login_Progress"), 1);
}

// The countdown is to the end of the UTC day whatever the device's time zone.
TEST(SeasonalMissionCountdown, CountsToTheEndOfTheUtcDayInAnyTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied because the string getenv returns may be overwritten by the setenv calls below.
    // Afterwards the old pointer is only compared with null.
    const std::string saved = old ? old : "";
    // Midnight counts as a full day left, 86400, not 0. The negative case needs a remainder that
    // rounds down: a plain -1 % 86400 is -1 and would give 86401 instead of 1.
    const struct {
        int64_t at;
        int64_t left;
        const char* shown;
    } cases[] = {
        {utc(2026, 10, 30, 0, 0, 0), 86400, "24:00:00"},
        {utc(2026, 10, 30, 12, 0, 0), 43200, "12:00:00"},
        {utc(2026, 10, 30, 23, 59, 59), 1, "00:00:01"},
        {utc(2026, 10, 30, 4, 32, 31), 70049, "19:27:29"},
        {-1, 1, "00:00:01"}, // the last second before the epoch
    };
    // POSIX zone strings count hours west of UTC, so HST10 is ten hours behind and XST-14 fourteen
    // ahead. At many moments those zones have a different local date.
    for (const char* zone : {"UTC0", "HST10", "XST-14"}) {
        setenv("TZ", zone, 1);
        // Makes the C library read the changed variable before the time functions are used.
        tzset();
        for (const auto& c : cases) {
            EXPECT_EQ(HalloweenMissionController::SecondsLeftInUtcDay(c.at), c.left) << zone << " " << c.at;
            EXPECT_EQ(HalloweenMissionController::FormatCountdown(c.left), c.shown);
        }
    }
    // An unset variable is told apart from an empty one, and the process gets its own zone back
    // for the tests that run after this.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
