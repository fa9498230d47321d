// The leaderboard screen against the real server: the first ten of either board with names and
// flags, the player's own row, the players around them, last season's gifts and dots (on the
// screen and the menu) collected once, and the closed boards while the season ends.
#include "MenuFixture.h"

#include "leaderboard/LeaderBoardManager.h"
#include "leaderboard/RankPersistentData.h"
#include "platform/cloud/Cloud.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "server/cloud/CloudServer.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/SeasonCloser.h"
#include "ui/ScreenStack.h"
#include "ui/UILeaderboard.h"
#include "ui/UIPopUpRankReward.h"
#include "ui/UIMenu.h"

#include <chrono>
#include <thread>

using wdtest::MenuFixture;

namespace {

using Type = LeaderBoardScoreType;

// Each test gets its own CloudServer running inside the test process, with its data and the
// client's cache in the fixture's temporary folder. Scores of other players go straight into the
// server's database, while the game reads them back through its ordinary client, so a test seeds
// the boards first and then opens the menu.
class LeaderboardScreenTest : public MenuFixture {
protected:
    void SetUp() override {
        wd::cloud::ServerOptions o;
        // Port 0 lets the system pick a free port, so the client's address can be taken from
        // baseUrl() only after start() has succeeded.
        o.port = 0;
        o.dataFolder = dir.file("server");
        o.tokenRate = 0;
        o.anonRate = 0;
        // The tests close a season themselves with closeSeason, so it ends at a known point and
        // not on a timer.
        o.seasonTimer = false;
        o.keepAliveSeconds = 1;
        server = std::make_unique<wd::cloud::CloudServer>(o);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        wd::Cloud::configure(server->baseUrl(), dir.file("cache.sqlite"));
        // The id and token arrive through this callback, which must be set before the first
        // request. Adding the profile below is that request, and me is read only once it has
        // completed.
        wd::Cloud::connection().onDeviceToken = [](const std::string& id, const std::string& token) {
            wd::Prefs::setString(LeaderBoardManager::UserIdKey, id);
            wd::Cloud::connection().deviceToken = token;
        };
        auto made = wd::Cloud::database().add("user", {{"PlayerName", "Ana"}, {"CountryFlagId", "de"}});
        ASSERT_TRUE(pumpUntil([&] { return made.isCompleted(); })) << "no profile";
        me = LeaderBoardManager::UserId();
    }
    // The client is disconnected before the server goes away. Both happen ahead of the base
    // fixture's destructor, so the engine and the temporary folder still exist here.
    void TearDown() override {
        wd::Cloud::disable();
        server.reset();
    }
    // Another player with a profile and a score on a board of `season`, written as the server keeps it.
    void player(const std::string& id, const std::string& name, int season, Type type, int64_t score) {
        // For the player's own id only the score is written: the profile made in SetUp stays, with
        // its flag "de", and the name argument has no effect. Other players get the flag "jp".
        server->database().transaction([&](wd::cloud::SqlConnection& c) {
            if (id != me)
                wd::cloud::DocumentStore::put(c, {"user", id, {{"PlayerName", name}, {"CountryFlagId", "jp"}}, id, 0}, 1);
            // Season 2 with TopScore gives "leadearboard/data/season2/top_score/Double Stairs".
            // The spelling is part of the key, so it has to stay as it is.
            const std::string board = std::string("leadearboard/data/season") + std::to_string(season) + "/" +
                                      (type == Type::TopScore ? "top_score" : "total_score") + "/Double Stairs";
            wd::cloud::DocumentStore::put(c, {board, id, {{"UserDataDocumentId", id}, {"Score", score}}, id, score}, 1);
        });
    }
    // Runs frames until the condition holds or the time is up. The limit is in real time because
    // the server answers on its own schedule, not the simulated one; the short sleep leaves it
    // room to work. The condition is asked once more at the end, so success on the very last frame
    // still counts.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            frames->step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    UILeaderboard& screen() { return *ScreenStack::gInstance()->panelAs<UILeaderboard>(LeaderboardScreen::kPanel); }
    std::string rowText(size_t i) {
        const UILeaderboardPlayerItem& r = screen().rows[i];
        // A hidden row reads as an empty string, so comparing with "" checks that the row is not
        // shown, whatever its labels still hold.
        if (!r.row->activeSelf()) return "";
        return r.position->text() + " " + r.flag->text() + " " + r.name->text() + " " + r.score->text();
    }
    // The rows are in and every name has come.
    bool loaded() {
        // These texts are placeholders: the own row says "You" until it is filled, then for
        // example "Ana (you)". Hidden rows are skipped below because their names may never be
        // filled.
        if (screen().status->text() == "Loading..." || screen().myRow.name->text() == "You") return false;
        for (const auto& r : screen().rows)
            if (r.row->activeSelf() && r.name->text() == "...") return false;
        return true;
    }

    std::unique_ptr<wd::cloud::CloudServer> server;
    std::string me;
};

} // namespace

TEST_F(LeaderboardScreenTest, BoardsNamesAroundMeAndAPrizeCollectedOnce) {
    // Season 1: the player comes second on the top-score board; season 2 has twelve others ahead.
    player("p-season1-first", "Mika", 1, Type::TopScore, 9000);
    player(me, "Ana", 1, Type::TopScore, 8000);
    // The season 1 scores must be in before this call. With 8000 against 9000 the player finishes
    // second, which the popup later shows as "Top: 2".
    ASSERT_EQ(server->seasonCloser().closeSeason(1, clock.secondsNow()), std::optional<int64_t>(1));
    // The scores run from 90000 down to 79000 in steps of 1000, all above the player's 78500,
    // which puts the player 13th and outside the first ten.
    for (int i = 0; i < 12; ++i)
        player("p-" + std::to_string(100 + i), "Player" + std::to_string(i), 2, Type::TopScore, 90000 - i * 1000);
    player(me, "Ana", 2, Type::TopScore, 78500);
    // Rosa is alone on the total-score board, so the player has no place there.
    player("p-total", "Rosa", 2, Type::TotalScore, 5);

    open(scenes::kMenu);
    LeaderBoardManager* boards = LeaderBoardManager::Instance();
    ASSERT_TRUE(pumpUntil([&] { return boards->isGetRankData; }));
    frames->step(70); // the menu's dots look once a second
    UIMenu* menu = ScreenStack::gInstance()->panelAs<UIMenu>("UIMenu");
    ASSERT_TRUE(menu && menu->leaderboardDot);
    EXPECT_TRUE(menu->leaderboardDot->activeSelf()) << "a prize of season 1 waits";

    ASSERT_TRUE(driver->click("Leaderboard"));
    // The panel's name is tested first because loaded() reaches into the panel, which need not be
    // there until the click has taken effect.
    ASSERT_TRUE(pumpUntil([&] { return ScreenStack::gInstance()->topName() == LeaderboardScreen::kPanel && loaded(); }));
    EXPECT_EQ(rowText(0), "1 jp Player0 90000");
    EXPECT_EQ(rowText(9), "10 jp Player9 81000");
    EXPECT_EQ(rowText(10), "") << "ten rows";
    EXPECT_EQ(screen().myRow.position->text(), "13");
    EXPECT_EQ(screen().myRow.name->text(), "Ana (you)");
    EXPECT_EQ(screen().myRow.score->text(), "78500");
    EXPECT_TRUE(screen().notiTopScore->activeSelf());
    EXPECT_FALSE(screen().notiTotalScore->activeSelf());

    screen().ClickView(UILeaderboard::View::AroundMe);
    ASSERT_TRUE(pumpUntil([&] { return loaded(); }));
    // The view starts five places above the player: ranks 8 to 12, then the player's 13. Player7
    // has 90000 - 7 * 1000 = 83000.
    EXPECT_EQ(rowText(0), "8 jp Player7 83000");
    EXPECT_EQ(rowText(5), "13 de Ana (you) 78500");
    EXPECT_EQ(rowText(6), "") << "nobody below";

    frames->step(15); // past the board buttons' click guard
    screen().ClickTotalScore();
    screen().ClickView(UILeaderboard::View::TopTen);
    ASSERT_TRUE(pumpUntil([&] { return loaded(); }));
    EXPECT_EQ(rowText(0), "1 jp Rosa 5");
    EXPECT_EQ(screen().myRow.position->text(), "UnRanked") << "no score on this board";

    // The gift of season 1's top-score rank, collected once however often it is pressed.
    frames->step(15);
    screen().ClickTopScore();
    ASSERT_TRUE(pumpUntil([&] { return loaded(); }));
    UILeaderboardLevelItem& tile = screen().createdLevels.front();
    ASSERT_EQ(tile.levelName, "Double Stairs");
    EXPECT_TRUE(tile.gift->activeSelf());
    // Coins are compared with this starting amount, so the check does not depend on what a new
    // player owns.
    const int64_t before = PlayerPersistentData::gInstance()->Coin();
    screen().ClickGift("Double Stairs");
    UIPopUpRankReward* popup = screen().rewardPopup;
    ASSERT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->lbTop->text(), "Top: 2");
    EXPECT_EQ(popup->lbPrize->text(), "Prize: 60000");
    // Three presses, eight frames apart, can fall while the first request is still under way; one
    // more follows after the popup shows the prize as collected. Together they may pay 60000 only
    // once.
    for (int press = 0; press < 3; ++press) {
        popup->ClickCollect();
        frames->step(8);
    }
    ASSERT_TRUE(pumpUntil([&] { return popup->groupCollected->activeSelf(); }));
    frames->step(10);
    popup->ClickCollect();
    // The condition is never true, so this simply runs frames for 0.3 s, long enough for a second
    // payment to show up before the coins are counted.
    pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), before + 60000);
    EXPECT_FALSE(screen().notiTopScore->activeSelf());
    // 70 frames are about 1.17 s, so the menu's once-a-second look has happened again and its dot
    // has had the chance to go out.
    frames->step(70);
    EXPECT_FALSE(menu->leaderboardDot->activeSelf());
}

TEST_F(LeaderboardScreenTest, WhileTheSeasonClosesTheScreenSaysWhyAndWhenTheBoardsOpen) {
    // The new value is assigned into the same clock object, so the pointer the fixture gave to
    // GameClock stays valid. It has to be set before the menu opens.
    clock = SimulatedClock({2026, 12, 23}, 1'799'028'000); // Monday 2027-01-04 02:00 UTC
    open(scenes::kMenu);
    ASSERT_TRUE(driver->click("Leaderboard"));
    // Only the panel is awaited, not loaded(), since no rows are expected while the boards are
    // closed.
    ASSERT_TRUE(pumpUntil([&] { return ScreenStack::gInstance()->topName() == LeaderboardScreen::kPanel; }));
    frames->step(2);
    EXPECT_TRUE(screen().lockedGroup->activeSelf());
    EXPECT_FALSE(screen().listGroup->activeSelf());
    EXPECT_EQ(screen().lockedText->text(), "They open at 05:00 UTC, in 3 h 0 min.");
    // At 02:00 on Monday, 6 days and 22 hours remain until the next Monday at 00:00 UTC.
    EXPECT_EQ(UILeaderboard::CountdownText(1'799'028'000), "Season will reset after: 6 days 22 hours 0 minutes 0 seconds.");
}
