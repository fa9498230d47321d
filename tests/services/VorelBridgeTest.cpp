/*
 * Checks ad pacing, the update notice, version comparison, remote settings and the reward of an ad
 * that outlives its bridge. The bridge tests run whole game sessions in simulated time:
 * startSession builds the engine, the driver and the bridge, and a session ends when the driver
 * and then the engine are destroyed. The preference store outlives those sessions, so only what is
 * stored there carries over from one to the next. The settings tests send values through a real
 * server over HTTP, fetch them into the store and read them back through the bridge's static
 * getters.
 */
#include "services/VorelBridge.h"

#include "CloudWithPrefs.h"
#include "services/AppVersion.h"
#include "services/RemoteSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/MainThread.h"
#include "platform/store/PreferenceStore.h"
#include "services/HouseAds.h"
#include "services/RatePrompt.h"
#include "dialogs/MessageBox.h"
#include "dialogs/MessageBoxManager.h"
#include "platform/ui/Label.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace {

// The bridge on the real engine and preference store; its ads are the house ads.
class VorelBridgeTest : public ::testing::Test {
protected:
    VorelBridgeTest() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
    }
    ~VorelBridgeTest() override {
        // The driver was built on the engine, so it goes first. The store stays current until the
        // engine is gone, so whatever its objects read or write on their way out still finds it.
        driver.reset();
        engine.reset();
        wd::PreferenceStore::setCurrent(nullptr);
    }
    // End a previous session first, driver before engine: assigning a new engine here would
    // destroy the old one under a driver still built on it. The bridge pointer is valid only as
    // long as this session's engine.
    void startSession() {
        engine = std::make_unique<wd::Engine>();
        driver = std::make_unique<wd::HeadlessDriver>(*engine, 1.0 / 60.0);
        bridge = VorelBridge::ensure();
        driver->step(2);
    }
    // One run's end: "ad" when an interstitial played (it is watched to its end), "-" when none.
    std::string endRun() {
        // The flag is read straight after the call, so a refusal must be reported before
        // ShowInterstitial returns. A played ad is given its full length plus half a second, so it
        // is over before the next run ends.
        bool failed = false;
        bridge->ShowInterstitial({}, [&] { failed = true; });
        if (failed) return "-";
        driver->advanceSeconds(bridge->ads()->interstitialSeconds + 0.5);
        return "ad";
    }
    // Plays runs `every` seconds apart until the session has lasted `minutes`.
    std::vector<std::string> playFor(double minutes, double every) {
        std::vector<std::string> out;
        // Only the pauses between runs count towards the minutes; time spent watching ads comes on
        // top. Ten minutes at 20 s make 30 runs.
        for (double t = 0; t < minutes * 60; t += every) {
            out.push_back(endRun());
            driver->advanceSeconds(every);
        }
        return out;
    }

    wdtest::TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    std::unique_ptr<wd::Engine> engine;
    std::unique_ptr<wd::HeadlessDriver> driver;
    VorelBridge* bridge = nullptr;
};

} // namespace

TEST_F(VorelBridgeTest, TheUpdateNoticeAsksTwoSecondsAfterStartOnlyWhenANewerVersionIsOut) {
    std::vector<std::string> opened;
    RatePrompt::openUrl = [&](const std::string& url) { return opened.push_back(url), true; };
    // The same version, the same with a zero part added and an older one must stay silent. The
    // newer one comes last, and its click accounts for the single address expected in the end.
    for (const std::string& newest :
         {AppVersion::current(), AppVersion::current() + ".0", std::string("0.0.1"), AppVersion::current() + ".1"}) {
        wd::Prefs::setString("NewestVersion", newest);
        startSession();
        MessageBoxManager::Ensure();
        // The checks at 1.5 s and 2.5 s bracket the two-second delay.
        driver->advanceSeconds(1.5);
        EXPECT_FALSE(MessageBoxManager::IsShowing()) << newest;
        driver->advanceSeconds(1);
        const bool newer = newest == AppVersion::current() + ".1";
        ASSERT_EQ(MessageBoxManager::IsShowing(), newer) << newest;
        if (newer) {
            EXPECT_EQ(MessageBoxManager::TopBox()->lblTextField->text(), "New version available!\nDownload it?");
            MessageBoxManager::TopBox()->ClickOk();
        }
        driver->advanceSeconds(5);
        EXPECT_FALSE(MessageBoxManager::IsShowing()) << "asked once a session";
        // Each version needs a session of its own, since the notice is asked once a session.
        driver.reset();
        engine.reset();
    }
    EXPECT_EQ(opened, std::vector<std::string>{RatePrompt::gamePageUrl});
    RatePrompt::openUrl = nullptr;
}

TEST_F(VorelBridgeTest, NoInterstitialInTheFirstThreeRunsAndAtMostOneInThreeMinutes) {
    startSession();
    driver->advanceSeconds(200); // a long first look round the menu: the session's clock is past the pause
    std::vector<std::string> runs;
    // 200 s exceed the 180 s pause, so the three refusals can only come from the count of runs.
    for (int i = 0; i < 4; ++i) runs.push_back(endRun());
    EXPECT_EQ(runs, (std::vector<std::string>{"-", "-", "-", "ad"}));
    // Runs every 20 s for ten minutes: one ad in each three minutes.
    const auto later = playFor(10, 20);
    // Gaps are counted in runs, the first one from the ad that ended the four runs above. At 20 s
    // a run the shortest gap allowed is nine runs, 9 * 20 = 180.
    int ads = 0, sinceAd = 0, shortestGap = 1000;
    for (const std::string& r : later) {
        ++sinceAd;
        if (r == "ad") {
            ++ads;
            shortestGap = std::min(shortestGap, sinceAd);
            sinceAd = 0;
        }
    }
    EXPECT_EQ(ads, 3);
    EXPECT_GE(shortestGap * 20, 180);
}

TEST_F(VorelBridgeTest, ThePacingComesFromTheStoredRemoteSettingsAndEachSessionStartsAfresh) {
    wd::Prefs::setInt("RunsBeforeAds", 1);
    wd::Prefs::setFloat("TimeShowAds", 30);
    startSession();
    // With the 30 s pause already over, the first run is refused by the run count of 1 alone, and
    // the second may show an ad.
    driver->advanceSeconds(31);
    EXPECT_EQ(endRun(), "-");
    EXPECT_EQ(endRun(), "ad");
    EXPECT_EQ(endRun(), "-") << "30 s have not passed";
    driver->advanceSeconds(31);
    EXPECT_EQ(endRun(), "ad");

    wd::Prefs::setInt("RunsBeforeAds", 2);
    driver.reset();
    engine.reset(); // the game closed; the next session's first runs are ad-free again
    startSession();
    // The pause is over again, so the two refusals show that the new session counts its runs from
    // zero.
    driver->advanceSeconds(31);
    EXPECT_EQ(endRun(), "-");
    EXPECT_EQ(endRun(), "-");
    EXPECT_EQ(endRun(), "ad");
}

namespace wd::test {

// The ad pacing comes from the backend's remote settings over HTTP; what does not parse, and a
// backend that does not answer, leave the stored values as they were.
class RemoteSettingsTest : public CloudWithPrefs {
protected:
    // Needs a running server, whose admin token is read from its directory on each call. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void setOnServer(const nlohmann::json& settings) {
        std::string adminToken;
        std::ifstream file(path("server") + "/admin-token");
        std::getline(file, adminToken);
        HttpRequest put = Cloud::connection().request("PUT", "/v1/admin/settings", nlohmann::json{{"settings", settings}}.dump());
        put.headers.emplace_back("Authorization", "Bearer " + adminToken);
        ASSERT_TRUE(get(HttpClient::forEngine().send(put)).ok());
    }
    // Steps frames until the callback answers, giving up after 20000 passes, at least 4 s of real
    // time. No answer stays an empty optional, which equals neither true nor false, so a timeout
    // fails either expectation.
    std::optional<bool> fetch() {
        std::optional<bool> answer;
        RemoteSettings::fetch([&](bool ok) { answer = ok; });
        for (int i = 0; i < 20000 && !answer; ++i) {
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return answer;
    }
};

TEST_F(RemoteSettingsTest, TheAdPacingComesFromTheBackendAndBadValuesChangeNothing) {
    EXPECT_EQ(VorelBridge::TimeShowAds(), 180) << "three minutes unless told otherwise";
    EXPECT_EQ(VorelBridge::RunsBeforeAds(), 3);
    setOnServer({{"game_time_show_ad", "90"}, {"game_runs_before_ad", "5"}});
    EXPECT_EQ(fetch(), true);
    EXPECT_EQ(VorelBridge::TimeShowAds(), 90);
    EXPECT_EQ(VorelBridge::RunsBeforeAds(), 5);

    // The fetch still reports true: it tells that the backend answered, not that each value was
    // usable.
    setOnServer({{"game_time_show_ad", "soon"}, {"game_runs_before_ad", "-2"}});
    EXPECT_EQ(fetch(), true);
    EXPECT_EQ(VorelBridge::TimeShowAds(), 90);
    EXPECT_EQ(VorelBridge::RunsBeforeAds(), 5);

    stopServer();
    EXPECT_EQ(fetch(), false);
    EXPECT_EQ(VorelBridge::TimeShowAds(), 90) << "the last values fetched hold offline";
}

TEST_F(RemoteSettingsTest, TheUpdateNoticeAndTheRatePromptFollowTheBackendsSettings) {
    // Nothing is stored yet, so the newest version falls back to the running one.
    EXPECT_EQ(VorelBridge::NewestVersion(), AppVersion::current());
    EXPECT_FALSE(VorelBridge::CheckForUpdate()) << "the same version needs no update";
    setOnServer({{"newest_version", "999.0"}, {"rate_game_earn_coin", "1"}, {"trial_ending_level", "0"}});
    EXPECT_EQ(fetch(), true);
    EXPECT_TRUE(VorelBridge::CheckForUpdate());
    EXPECT_EQ(Prefs::getInt("RateGameEarnCoin"), 1);
    EXPECT_EQ(VorelBridge::GetData("trial_ending_level"), "0");
    EXPECT_EQ(VorelBridge::GetData("never_set"), "");

    setOnServer({{"newest_version", "1.x"}, {"rate_game_earn_coin", "yes"}});
    EXPECT_EQ(fetch(), true);
    EXPECT_EQ(VorelBridge::NewestVersion(), "999.0") << "what is not a version leaves the stored one";
    EXPECT_EQ(Prefs::getInt("RateGameEarnCoin"), 1);

    // The stored version can also go down: had 999.0 been kept, an update would still be
    // announced.
    setOnServer({{"newest_version", AppVersion::current() + ".0"}});
    EXPECT_EQ(fetch(), true);
    EXPECT_FALSE(VorelBridge::CheckForUpdate());
    stopServer();
    EXPECT_EQ(fetch(), false);
    EXPECT_EQ(VorelBridge::GetData("trial_ending_level"), "0") << "the last fetched values hold offline";
}

// Parts compare as numbers, so 1.10 is above 1.9 and 1.05 equals 1.5, and absent parts count as
// zero. An empty part, a sign or a letter gives no order at all rather than a guess.
TEST(AppVersionTest, VersionsCompareNumberByNumber) {
    const struct {
        const char* a;
        const char* b;
        std::optional<int> order;
    } cases[] = {{"1.10", "1.9", 1},          {"1.9", "1.10", -1},          {"1.5", "1.5.0", 0},
                 {"2", "1.99.99", 1},         {"1.05", "1.5", 0},           {"1.5", "1.5.1", -1},
                 {"1.", "1.5", std::nullopt}, {"", "1", std::nullopt},      {"1.5b", "1.5", std::nullopt},
                 {"-1", "1", std::nullopt},   {"1..2", "1.2", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(AppVersion::compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_TRUE(AppVersion::isVersion(AppVersion::current()));
}

} // namespace wd::test

// A rewarded ad that ends as the game closes: the reward still comes, and nothing touches the bridge
// that went with the engine.
TEST_F(VorelBridgeTest, ARewardWhoseBridgeIsGoneIsStillGiven) {
    startSession();
    bool rewarded = false;
    ASSERT_TRUE(bridge->ShowRewarded("test", [&] { rewarded = true; }, {}));
    HouseAds& ads = *bridge->ads();
    // Stops at the very frame the ad ends, within 3600 frames or 60 s; one more step would run the
    // continuation while the bridge still exists.
    for (int frame = 0; frame < 60 * 60 && ads.isShowing(); ++frame) driver->step(1);
    ASSERT_FALSE(ads.isShowing());
    ASSERT_GT(wd::MainThread::pending(), 0u) << "the continuation waits for the next frame";
    driver.reset();
    engine.reset();
    // No engine is left to run frames, so the waiting continuation is run by hand.
    wd::MainThread::drain();
    EXPECT_TRUE(rewarded);
}
