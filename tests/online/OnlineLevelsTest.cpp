// Online levels from the device's side against the real server: an upload holds the coins once
// and only for a level that got published, downloads are checked before they replace anything,
// plays, votes and claims are counted by the server, and the id lists never lose an id.
#include "editor/FinishedRunMark.h"
#include "editor/LevelEditorManager.h"
#include "online/OnlineLevelApi.h"
#include "online/OnlineLevelCache.h"
#include "online/OnlineLevelData.h"
#include "online/OnlineLevelManager.h"
#include "online/OnlineLevelUpload.h"
#include "online/OnlineTimeManager.h"
#include "online/OnlineUserManager.h"
#include "platform/base/DataFolder.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/render/Picture.h"
#include "progression/PlayerPersistentData.h"
#include "services/CloudWithPrefs.h"
#include "support/Wallet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

namespace wd::test {
namespace fs = std::filesystem;
using Outcome = OnlineLevelUpload::Outcome;

// Runs uploads, downloads, votes, claims and id lists through the client code against a server
// that the tests stop and start at will; what was published outlives such a stop. A player is just
// the device token in Cloud::connection(), while the wallet, the stored preferences and the id
// lists belong to the device and are shared by all players of a test. Most tests create a player,
// set the balance, upload a finished level and then compare three places: the coins, the lists on
// the device and what the server returns.
class OnlineLevelsTest : public CloudWithPrefs {
protected:
    void SetUp() override {
        CloudWithPrefs::SetUp();
        fs::create_directories(path("data"));
        DataFolder::set(path("data"));
        // The time is asked of the test's own server, so stopping that server takes the network
        // time away as well.
        OnlineTimeManager::SetTimeSources({server_->baseUrl() + "/v1/ping"});
        // The wallet is marked to survive scene loads, since the tests keep a raw pointer to it
        // from here to the end.
        wallet =
            instantiate(Prefab{"PlayerPersistentData",
                               [](GameObject& root) { root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad = true; }})
                ->getComponent<PlayerPersistentData>();
        OnlineLevelManager::ForgetPageKeys();
    }
    // Time sources and listeners are static and would reach into the next test, so they are reset
    // before the base class takes its part down.
    void TearDown() override {
        OnlineTimeManager::ResetTimeSources();
        OnlineUserManager::onChange.clear();
        CloudWithPrefs::TearDown();
    }
    // Read when a server starts. A test that changes holdSeconds has to call startServer() again,
    // because SetUp has already started one with the default.
    void adjustServer(cloud::ServerOptions& o) override { o.coinHoldSeconds = holdSeconds; }

    struct Player {
        std::string token;
    };
    // Clears the token and the stored user id first, so that CreateUser makes a new player instead
    // of meeting the previous one. The returned token is all that as() needs to switch back later.
    Player newPlayer(const std::string& name) {
        Cloud::connection().deviceToken.clear();
        Prefs::deleteKey(OnlineUserManager::UserDocumentIdKey);
        get(OnlineUserManager::CreateUser(name, "de"));
        return {Cloud::connection().deviceToken};
    }
    void as(const Player& p) { Cloud::connection().deviceToken = p.token; }

    // A saved level of the player's own, one they finished a run of.
    EditorMap finishedLevel(const std::string& name) {
        // The level is saved under its new name before the run is marked. A copy saved under
        // another name without the mark counts as not finished, which the first test relies on.
        EditorMap map = LevelEditorManager::LoadLevel(std::string(WD_SOURCE_DIR) + "/assets/demo-levels/Demo Saw Run.lvl");
        map.mapName = name;
        map.canUpload = true;
        const std::string png = Picture(64, 48, Color::bytes(200, 90, 40)).encodePng();
        map.image = std::vector<uint8_t>(png.begin(), png.end());
        EXPECT_TRUE(LevelEditorManager::SaveLevel(map));
        EXPECT_TRUE(FinishedRunMark::Mark(map));
        return map;
    }
    OnlineLevelUpload::Result upload(const EditorMap& map, std::shared_ptr<OnlineLevelUpload::Cancel> cancel = nullptr) {
        return get(OnlineLevelUpload::UploadOnlineLevel(map, OnlineUserManager::UserName(), cancel));
    }
    DocumentSnapshot level(const std::string& id) { return get(Cloud::database().get(OnlineLevelData::DocumentPath(id))); }
    std::vector<std::string> pageIds(int page, OnlineLevelSortType type, const std::string& search = "") {
        std::vector<std::string> ids;
        // A list can hold an id whose document no longer exists. Such an entry is kept with the
        // prefix "gone:", so that a test can tell it from one missing in the page.
        for (auto& d : get(OnlineLevelManager::GetDocumentsSnapShotOnlineVer2(page, type, OnlineLevelSortPeriod::AllTime, search))
                           .documents)
            ids.push_back(d.exists() ? d.id() : "gone:" + d.id());
        return ids;
    }

    int64_t holdSeconds = 24 * 3600;
    PlayerPersistentData* wallet = nullptr;
};

TEST_F(OnlineLevelsTest, TheHoldIsChargedOnceAndOnlyForAPublishedLevel) {
    newPlayer("Ana Crash");
    EditorMap map = finishedLevel("Saw Alley!");
    EditorMap unfinished = map;
    // The copy keeps canUpload and the picture, and is saved like the first. Only the finished-run
    // mark is missing, so that alone explains the NotFinished row.
    unfinished.mapName = "Not Played";
    ASSERT_TRUE(LevelEditorManager::SaveLevel(unfinished));

    // The price is 10000 coins: 9999 is refused and left alone, and 10000 ends at 0. The
    // publishing row must stay last, because every earlier row expects the server's list to be
    // empty.
    const struct {
        const char* what;
        int64_t coins;
        bool unfinished, cancelFirst, offline;
        Outcome outcome;
        int64_t coinsAfter;
    } cases[] = {
        {"one coin short", 9999, false, false, false, Outcome::NotEnoughCoin, 9999},
        {"a level never finished", 20000, true, false, false, Outcome::NotFinished, 20000},
        {"cancelled at once", 10000, false, true, false, Outcome::Cancelled, 10000},
        {"the server gone", 10000, false, false, true, Outcome::Failed, 10000},
        {"exactly enough", 10000, false, false, false, Outcome::Published, 0},
    };
    for (const auto& c : cases) {
        wdtest::setBalance(*wallet, c.coins);
        auto cancel = std::make_shared<OnlineLevelUpload::Cancel>();
        // Set before the upload starts, so the request is already there at the first look. A
        // cancel in the middle of a running upload has its own test below.
        cancel->requested = c.cancelFirst;
        if (c.offline) stopServer();
        OnlineLevelUpload::Result r = upload(c.unfinished ? unfinished : map, cancel);
        // Back up before the checks, since the listing below is asked of the server.
        if (c.offline) startServer();
        EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.message;
        EXPECT_EQ(wallet->Coin(), c.coinsAfter) << c.what;
        const std::vector<std::string> listed = pageIds(0, OnlineLevelSortType::Time);
        EXPECT_EQ(listed.size(), c.outcome == Outcome::Published ? 1u : 0u) << c.what;
        // Only these two outcomes have to tell the player that coins were returned; the two
        // refusals are checked by their unchanged balance.
        if (c.outcome == Outcome::Cancelled || c.outcome == Outcome::Failed)
            EXPECT_NE(r.message.find("coins are back"), std::string::npos) << r.message;
    }
    const std::string id = OnlineLevelManager::MyLevelDocumentIDList.Get().at(0);
    DocumentSnapshot published = level(id);
    // The document keeps the exclamation mark, while the local file below is found under "Saw
    // Alley" without it.
    EXPECT_EQ(published.getString("LevelName"), "Saw Alley!");
    EXPECT_EQ(published.getString("Owner"), "Ana Crash");
    // The same bytes as the file on disk come back from the store.
    std::ifstream local(LevelEditorManager::GetLocalLevelPath("Saw Alley", "lvl"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(local)), {});
    std::string url = get(Cloud::storage().downloadUrl(published.getString("LevelDataLocation") + "/level_data.lvl"));
    EXPECT_EQ(get(HttpClient::forEngine().send({"GET", url})).body, bytes);
}

// A game killed during an upload keeps the coins it took and the id they were held for; the
// next start asks the server: a level that never got published gives them back, once, and one
// that did keeps them for its claim. While the server is away, nothing is decided.
TEST_F(OnlineLevelsTest, AHoldLeftByAKilledUploadIsSettledOnceAtTheNextStart) {
    newPlayer("Ana Crash");
    EditorMap map = finishedLevel("Saw Alley!");
    // Both rows start from 10000 coins with the hold already taken. Unpublished, the balance goes
    // from 0 back to 10000; published, it stays at 0 because the coins now wait for the level's
    // claim.
    const struct {
        const char* what;
        bool published;
        int64_t coinsAfter;
    } cases[] = {{"killed before its level was published", false, 10000}, {"killed after", true, 0}};
    for (const auto& c : cases) {
        wdtest::setBalance(*wallet, 10000);
        std::string id;
        if (c.published) {
            ASSERT_EQ(upload(map).outcome, Outcome::Published);
            id = OnlineLevelManager::MyLevelDocumentIDList.Get().at(0);
        } else {
            // What the upload's first step stores, and nothing after it: the kill.
            id = OnlineLevelData::NewDocumentId();
            // The id is stored from inside the purchase, so taking the coins and noting what they
            // were taken for form one step.
            ASSERT_TRUE(wallet->checkBuy(OnlineLevelManager::HeldCoins, "online_level_hold", [&] {
                Prefs::setString(OnlineLevelUpload::PendingHoldKey, id);
                return true;
            }));
        }
        Prefs::setString(OnlineLevelUpload::PendingHoldKey, id); // as a kill right after publishing leaves it
        stopServer();
        // False means undecided. The coins stay at 0 and the pending id has to stay stored, or the
        // call after the restart would have nothing left to settle.
        EXPECT_FALSE(get(OnlineLevelUpload::SettlePendingHold())) << c.what << ": no server, no answer";
        EXPECT_EQ(wallet->Coin(), 0) << c.what;
        startServer();
        EXPECT_TRUE(get(OnlineLevelUpload::SettlePendingHold())) << c.what;
        // With nothing pending the answer is still true. A second refund would show below as 20000
        // instead of 10000.
        EXPECT_TRUE(get(OnlineLevelUpload::SettlePendingHold())) << c.what << ": settled, twice";
        EXPECT_EQ(wallet->Coin(), c.coinsAfter) << c.what;
        EXPECT_EQ(Prefs::getString(OnlineLevelUpload::PendingHoldKey), "") << c.what;
    }
}

// While the network time is awaited from a site that never answers, frames go on and the
// overlay's cancel stops the upload before anything is sent.
TEST_F(OnlineLevelsTest, TheTimeLookupHoldsNoFrameAndACancelDuringItStopsTheUpload) {
    newPlayer("Ana Crash");
    EditorMap map = finishedLevel("Late Cancel");
    wdtest::setBalance(*wallet, 10000);
    // A socket that listens but never accepts: the system completes the connection from the
    // backlog, so the client connects and then waits for a reply that does not come. The port is
    // left at zero so that the system picks a free one, which getsockname reads back for the
    // address.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    OnlineTimeManager::SetTimeSources({"http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"});
    // Shortens the lookup to two seconds so that it ends soon. The old value is put back below,
    // and only EXPECTs stand in between, because an ASSERT would leave the test early with the
    // static still changed.
    const long total = std::exchange(OnlineTimeManager::totalTimeoutSeconds, 2);

    auto cancel = std::make_shared<OnlineLevelUpload::Cancel>();
    // The task is kept and not waited for, so that the test can step frames and press cancel while
    // it runs.
    Task<OnlineLevelUpload::Result> running = OnlineLevelUpload::UploadOnlineLevel(map, "Ana Crash", cancel);
    const uint64_t before = Time::frameCount();
    for (int i = 0; i < 30; ++i) driver_.step();
    // Thirty steps give exactly thirty frames while the lookup is still open, so waiting for the
    // time does not block the main loop.
    EXPECT_EQ(Time::frameCount(), before + 30);
    EXPECT_FALSE(running.isCompleted());
    EXPECT_EQ(wallet->Coin(), 0) << "held while it runs";
    // Unlike the cancel set before the start, this one comes after the coins were taken, so the
    // upload has to give them back: 0 becomes 10000 again.
    cancel->requested = true;
    OnlineLevelUpload::Result r = get(running);
    OnlineTimeManager::totalTimeoutSeconds = total;
    close(silent);
    EXPECT_EQ(r.outcome, Outcome::Cancelled) << r.message;
    EXPECT_EQ(wallet->Coin(), 10000);
    EXPECT_TRUE(pageIds(0, OnlineLevelSortType::Time).empty());
    EXPECT_TRUE(OnlineLevelManager::MyLevelDocumentIDList.Get().empty());
}

TEST_F(OnlineLevelsTest, DownloadsAreCheckedBeforeTheyReplaceAndBrokenCopiesAreFetchedAgain) {
    newPlayer("Ana Crash");
    wdtest::setBalance(*wallet, 10000);
    ASSERT_EQ(upload(finishedLevel("Cached")).outcome, Outcome::Published);
    DocumentSnapshot published = level(OnlineLevelManager::MyLevelDocumentIDList.Get().at(0));
    const std::string data = OnlineLevelCache::GetOnlineLevelDataPath(published);
    const std::string picture = OnlineLevelCache::GetOnlineLevelImagePath(published);

    EXPECT_EQ(get(OnlineLevelCache::LoadOnlineLevelData(published)).mapName.str(), "Cached");
    EXPECT_EQ(get(OnlineLevelCache::LoadOnlineLevelImage(published)), picture);
    ASSERT_TRUE(OnlineLevelCache::IsValidPicture(picture));

    // Half-written or error-page copies are fetched again.
    std::ofstream(data, std::ios::binary | std::ios::trunc) << "<html>502</html>";
    // Only six of the eight bytes of a PNG signature, as a download cut off at its start would
    // leave. The path exists, so finding a file there is not enough to accept it.
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << "\x89PNG\r\n";
    EXPECT_EQ(get(OnlineLevelCache::LoadOnlineLevelData(published)).mapName.str(), "Cached");
    EXPECT_EQ(get(OnlineLevelCache::LoadOnlineLevelImage(published)), picture);
    EXPECT_TRUE(OnlineLevelCache::IsValidPicture(picture));

    // With the server gone a broken copy fails plainly and nothing half-done stays behind.
    std::ofstream(data, std::ios::binary | std::ios::trunc) << "broken";
    stopServer();
    Task<EditorMap> offline = OnlineLevelCache::LoadOnlineLevelData(published);
    // wait() is used in place of get() because the task is meant to fail, and its error is read
    // afterwards.
    wait(offline);
    EXPECT_EQ(offline.errorMessage(), "Load fail!");
    // Looks through the whole folder of the level, since a download in progress is written beside
    // the real file under a name with ".incoming".
    for (const auto& entry : fs::directory_iterator(fs::path(data).parent_path()))
        EXPECT_EQ(entry.path().string().find(".incoming"), std::string::npos) << entry.path();

    // A document naming a folder outside the cache is never written to.
    DocumentSnapshot hostile("level_editor/..", true, published.fields());
    // The fields are those of the published level, so only the id ".." can be the reason for the
    // empty path.
    EXPECT_EQ(OnlineLevelCache::GetOnlineLevelDataPath(hostile), "");
}

TEST_F(OnlineLevelsTest, PlaysAndVotesAreCountedByTheServerAndOnlyCountedVotesAreKept) {
    Player owner = newPlayer("Owner");
    wdtest::setBalance(*wallet, 10000);
    ASSERT_EQ(upload(finishedLevel("Rated")).outcome, Outcome::Published);
    DocumentSnapshot published = level(OnlineLevelManager::MyLevelDocumentIDList.Get().at(0));
    // Both players share this device's preferences. The owner's list is removed so that the level
    // does not pass for the fan's own.
    Prefs::deleteKey("MyLevelDocumentIDList");
    Player fan = newPlayer("Fan");

    EXPECT_EQ(get(OnlineLevelManager::AddPopular(published)).getInt64("Popular"), 1);
    EXPECT_EQ(get(OnlineLevelManager::AddPopular(published)).getInt64("Popular"), 1) << "one play a day per player";
    // 5 and then 1 from one player: (1 + 60) / 21, not the 2.8 of the stale arithmetic.
    get(OnlineLevelManager::RateLevel(published, 5));
    DocumentSnapshot after = get(OnlineLevelManager::RateLevel(published, 1));
    // The second vote replaces the first. Twenty votes worth 60 are there beforehand, so 5 gives
    // 65 / 21 and then 1 gives 61 / 21, about 2.905; the count stays 21 and does not reach 22.
    EXPECT_NEAR(after.getDouble("Rate"), 61.0 / 21.0, 1e-4);
    EXPECT_EQ(after.getInt64("RateTime"), 21);
    EXPECT_EQ(OnlineLevelManager::GetCurrentRateOfLevel(published), 1);
    // Two votes for one level leave a single entry on the device, holding the later one.
    ASSERT_EQ(OnlineLevelManager::RatedOnlineLevels().size(), 1u);

    // A vote the server never counted is not kept.
    stopServer();
    Task<DocumentSnapshot> lost = OnlineLevelManager::RateLevel(published, 4);
    wait(lost);
    EXPECT_TRUE(lost.isFaulted());
    // Still 1 and not 4: the device may note a vote only after the server has answered.
    EXPECT_EQ(OnlineLevelManager::GetCurrentRateOfLevel(published), 1);
    startServer();
    as(owner);
    // The vote is looked up by the token of whoever asks, so the owner sees 0 and the fan sees 1
    // for the same level, also after the restart.
    EXPECT_EQ(get(OnlineLevelApi::Get(published.id())).myVote, 0);
    as(fan);
    EXPECT_EQ(get(OnlineLevelApi::Get(published.id())).myVote, 1);
}

TEST_F(OnlineLevelsTest, TheHeldCoinsComeBackOnceADayLaterHoweverOftenTheClaimIsPressed) {
    // Has to be set before startServer(), which hands it to the new server. Two seconds stand in
    // for the day, and the sleep of 2100 ms below goes just past them.
    holdSeconds = 2;
    startServer();
    newPlayer("Owner");
    wdtest::setBalance(*wallet, 10000);
    ASSERT_EQ(upload(finishedLevel("Held")).outcome, Outcome::Published);
    DocumentSnapshot published = level(OnlineLevelManager::MyLevelDocumentIDList.Get().at(0));
    EXPECT_EQ(get(OnlineLevelManager::ClaimCoin(published)), 0) << "too early";
    // A claim that came too early pays 0 but must not mark the level as claimed, or the coins
    // could never be fetched.
    EXPECT_TRUE(OnlineLevelManager::CheckCanClaimCoin(published));
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    int64_t paid = 0;
    // The four presses are added up: one pays 10000 and the others 0, whichever of them it is.
    for (int press = 0; press < 4; ++press) paid += get(OnlineLevelManager::ClaimCoin(published));
    EXPECT_EQ(paid, 10000);
    EXPECT_EQ(wallet->Coin(), 10000);
    EXPECT_FALSE(OnlineLevelManager::CheckCanClaimCoin(published));
    // Even with this device's mark lost, the server pays no second time.
    Prefs::deleteKey("ClaimedCoinLevelDocumentIDList");
    EXPECT_EQ(get(OnlineLevelManager::ClaimCoin(published)), 0);
    EXPECT_EQ(wallet->Coin(), 10000);
    EXPECT_FALSE(OnlineLevelManager::CheckCanClaimCoin(published)) << "the server's answer marks it claimed";
}

TEST_F(OnlineLevelsTest, PagesOfSevenBySearchAndByListAndTheExistenceCheckKeepsNewIds) {
    newPlayer("Builder");
    std::vector<std::string> ids;
    for (int i = 0; i < 9; ++i) {
        // Each upload takes the full 10000, so the balance is filled again for every round.
        wdtest::setBalance(*wallet, 10000);
        ASSERT_EQ(upload(finishedLevel((i % 2 ? "Saw Pit " : "Ramp Jump ") + std::to_string(i))).outcome, Outcome::Published);
        // A new id stands at the front of the device's list. Inserting it at the front here too
        // gives the newest-first order that the pages by time are compared with.
        ids.insert(ids.begin(), OnlineLevelManager::MyLevelDocumentIDList.Get().at(0));
    }
    EXPECT_EQ(pageIds(0, OnlineLevelSortType::Time), std::vector<std::string>(ids.begin(), ids.begin() + 7));
    // Nine levels make a page of seven and one of two. Pages past the end, near or far, are empty
    // and not an error.
    EXPECT_EQ(pageIds(1, OnlineLevelSortType::Time), std::vector<std::string>(ids.begin() + 7, ids.end()));
    EXPECT_TRUE(pageIds(2, OnlineLevelSortType::Time).empty());
    EXPECT_TRUE(pageIds(98, OnlineLevelSortType::Time).empty());
    EXPECT_EQ(pageIds(0, OnlineLevelSortType::MyLevel).size(), 7u);
    // Odd numbers are named "Saw Pit" (1, 3, 5, 7) and even ones "Ramp Jump" (0, 2, 4, 6, 8),
    // which gives 4 and 5 hits. Case does not matter, and a search may stop within a word.
    EXPECT_EQ(pageIds(0, OnlineLevelSortType::Search, "saw").size(), 4u);
    EXPECT_EQ(pageIds(0, OnlineLevelSortType::Search, "RAMP j").size(), 5u);

    // Favourites and recents: a deleted level goes at the next check, an id added while the
    // check runs stays.
    OnlineLevelManager::FavoriteDocumentIDList.Set({ids[0], ids[1]});
    get(OnlineLevelManager::DeleteLevel(level(ids[1])));
    // Deleting a level leaves its id among the favourites for now; the page still shows it,
    // without a document.
    EXPECT_EQ(pageIds(0, OnlineLevelSortType::Favourite), (std::vector<std::string>{ids[0], "gone:" + ids[1]}));
    OnlineLevelManager::CheckLevelsExist();
    // Added after the check has started and before any frame is stepped. The check may therefore
    // only take out ids it found missing; writing back the list it began with would lose this one.
    OnlineLevelManager::FavoriteDocumentIDList.MoveToFront(ids[2]);
    // Ends as soon as the deleted id is gone, or after 200 steps, in which case the comparison
    // below fails.
    for (int i = 0; i < 200 && OnlineLevelManager::FavoriteDocumentIDList.Contains(ids[1]); ++i) {
        driver_.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(OnlineLevelManager::FavoriteDocumentIDList.Get(), (std::vector<std::string>{ids[2], ids[0]}));
    EXPECT_FALSE(OnlineLevelManager::MyLevelDocumentIDList.Contains(ids[1]));
}

TEST(OnlineLevelRulesTest, TheClaimCountdownShowsTheWholeTimeLeftAndIdListsReadAsStored) {
    // Hours run past 24 and do not turn into days: 90061 is 25 * 3600 + 61, shown as 25:01:01.
    // Time already over is shown as zero, never as a negative value.
    const struct {
        int64_t seconds;
        const char* shown;
    } countdowns[] = {{86400, "24:00:00"}, {90061, "25:01:01"}, {3599, "00:59:59"}, {0, "00:00:00"}, {-5, "00:00:00"}};
    for (const auto& c : countdowns) EXPECT_EQ(OnlineLevelManager::FormatRemaining(c.seconds), c.shown) << c.seconds;
    // Empty pieces between separators are skipped. Join writes a separator after the last id too,
    // so without that rule reading a stored list back would add an empty id.
    EXPECT_EQ(OnlineIdList::Split("a||b||||c||"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(OnlineIdList::Join({"a", "b"}), "a||b||");
    EXPECT_TRUE(OnlineIdList::Split("").empty());
    RatedOnlineLevel r;
    // The text before the underscore is the id and the digit after it the vote. A vote of 9 is out
    // of range, and an entry without an id is refused even when its vote is valid.
    EXPECT_TRUE(RatedOnlineLevel::Parse("3f1-ab_4", &r));
    EXPECT_EQ(r.DocumentID, "3f1-ab");
    EXPECT_EQ(r.Rate, 4);
    EXPECT_FALSE(RatedOnlineLevel::Parse("3f1-ab_9", &r));
    EXPECT_FALSE(RatedOnlineLevel::Parse("_4", &r));
}

} // namespace wd::test
