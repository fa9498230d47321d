// Two players share a level through one server, on SQLite and on PostgreSQL: A uploads; B finds it
// under New and by search, plays it, rates it and favours it; A sees one play and B's rating and
// claims the held coins once however often the claim is pressed; five more players report it and
// it leaves the lists until the operator restores it. Each player is a device of its own: its
// preference store, device token, data folder and wallet.
#include "editor/FinishedRunMark.h"
#include "editor/LevelEditorManager.h"
#include "online/OnlineLevelApi.h"
#include "online/OnlineLevelCache.h"
#include "online/OnlineLevelManager.h"
#include "online/OnlineLevelUpload.h"
#include "online/OnlineTimeManager.h"
#include "online/OnlineUserManager.h"
#include "platform/base/DataFolder.h"
#include "platform/core/Prefab.h"
#include "platform/render/Picture.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"
#include "server/ServerFixture.h"
#include "support/Wallet.h"

#include "platform/cloud/CloudFixture.h"

#include <filesystem>

namespace wd::test {
namespace fs = std::filesystem;

// The parameter is the database backend's name. All the devices live in one process and take
// turns: use() points the process-wide store, data folder and device token at one of them, so
// every call after it acts as that player until the next use().
class OnlineTwoPlayersTest : public CloudFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // What use() swaps in for one player. The token starts empty and is filled by newDevice() once
    // the profile exists.
    struct Device {
        std::string name, token, folder;
        std::unique_ptr<PreferenceStore> prefs;
    };

    void SetUp() override {
        // A skip here returns before db_ is made, yet TearDown still runs, which is why TearDown
        // looks at db_ first.
        if (GetParam() == "postgres" && !std::getenv("WRECKDOLL_TEST_PG"))
            GTEST_SKIP() << "WRECKDOLL_TEST_PG is not set: PostgreSQL tests skipped";
        // The database has to exist before the base SetUp, because adjustServer() dereferences db_
        // for the server's options.
        db_ = std::make_unique<cloud::test::TestDatabase>(GetParam());
        CloudFixture::SetUp();
        // Needs the running server's address, so it follows the base SetUp. The game then asks
        // this server for the time.
        OnlineTimeManager::SetTimeSources({server_->baseUrl() + "/v1/ping"});
        wallet =
            instantiate(Prefab{"PlayerPersistentData",
                               [](GameObject& root) { root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad = true; }})
                ->getComponent<PlayerPersistentData>();
    }
    void TearDown() override {
        if (!db_) return;
        OnlineTimeManager::ResetTimeSources();
        // The current store is a raw pointer into a Device, so it is cleared before
        // devices_.clear() frees the stores. The database goes last, after the base class has been
        // torn down.
        PreferenceStore::setCurrent(nullptr);
        CloudFixture::TearDown();
        devices_.clear();
        db_.reset();
    }
    // holdSeconds is read here when the options are filled in, so a test that changes it must
    // start the server again for the new value to count.
    void adjustServer(cloud::ServerOptions& o) override {
        o.database = db_->databaseOption();
        o.coinHoldSeconds = holdSeconds;
    }

    // A new device with its own profile, made as the game makes it on first start.
    Device& newDevice(const std::string& name) {
        auto d = std::make_unique<Device>();
        d->name = name;
        d->folder = path(name);
        fs::create_directories(d->folder);
        d->prefs = PreferenceStore::open(d->folder + "/prefs.sqlite");
        // The devices are held by pointer so that the references handed out stay good when the
        // vector grows: the test keeps `a` and `b` while five reporters are added.
        devices_.push_back(std::move(d));
        Device& device = *devices_.back();
        // Switching first sets the connection's token to this device's empty one and makes its
        // store current, so CreateUser acts for a new player and not for the one in use before.
        use(device);
        get(OnlineUserManager::CreateUser(name, "gb"));
        // Creating the profile leaves the new token in the shared connection. It is copied here,
        // or the next use() of another device would overwrite it and this player could not come
        // back.
        device.token = Cloud::connection().deviceToken;
        return device;
    }
    void use(Device& d) {
        PreferenceStore::setCurrent(d.prefs.get());
        DataFolder::set(d.folder);
        Cloud::connection().deviceToken = d.token;
        // Page keys are kept outside the device, so those gathered while listing as the previous
        // player are dropped at each switch.
        OnlineLevelManager::ForgetPageKeys();
    }
    // Lists the first page only, in the order it came, and leaves out entries whose document does
    // not exist.
    std::vector<std::string> ids(OnlineLevelSortType type, const std::string& search = "") {
        std::vector<std::string> found;
        for (auto& d :
             get(OnlineLevelManager::GetDocumentsSnapShotOnlineVer2(0, type, OnlineLevelSortPeriod::AllTime, search)).documents)
            if (d.exists()) found.push_back(d.id());
        return found;
    }
    // Sends a request as the operator. A refused request is recorded as a test failure but does
    // not stop the test, and a body that is not JSON gives a discarded value instead of an
    // exception.
    nlohmann::json admin(const std::string& method, const std::string& target) {
        HttpRequest r{method, server_->baseUrl() + target};
        r.headers.emplace_back("Authorization", "Bearer " + adminToken());
        HttpResponse answer = get(HttpClient::forEngine().send(r));
        EXPECT_TRUE(answer.ok()) << answer.status << " " << answer.body;
        return nlohmann::json::parse(answer.body, nullptr, false);
    }

    std::unique_ptr<cloud::test::TestDatabase> db_;
    std::vector<std::unique_ptr<Device>> devices_;
    PlayerPersistentData* wallet = nullptr;
    // One day, 86400 seconds: long enough that a claim made during the test comes too early.
    int64_t holdSeconds = 24 * 3600;
};

TEST_P(OnlineTwoPlayersTest, ALevelGoesFromOnePlayerToAnotherAndEveryCountIsExact) {
    Device& a = newDevice("Ana");
    // Exactly what the upload takes: the balance is 0 afterwards, and the same 10000 comes back
    // with the claim below.
    wdtest::setBalance(*wallet, 10000);
    EditorMap map = LevelEditorManager::LoadLevel(std::string(WD_SOURCE_DIR) + "/assets/demo-levels/Demo Saw Run.lvl");
    map.mapName = "Crane Leap";
    map.canUpload = true;
    const std::string png = Picture(80, 60, Color::bytes(60, 120, 200)).encodePng();
    map.image = std::vector<uint8_t>(png.begin(), png.end());
    ASSERT_TRUE(LevelEditorManager::SaveLevel(map));
    ASSERT_TRUE(FinishedRunMark::Mark(map));
    OnlineLevelUpload::Result uploaded = get(OnlineLevelUpload::UploadOnlineLevel(map, OnlineUserManager::UserName(), nullptr));
    // An assertion, because everything below needs the id of a published level.
    ASSERT_EQ(uploaded.outcome, OnlineLevelUpload::Outcome::Published) << uploaded.message;
    const std::string id = uploaded.documentId;
    EXPECT_EQ(wallet->Coin(), 0);

    Device& b = newDevice("Bob");
    // Comparing the whole list also shows that nothing else is in it: each run has a database of
    // its own.
    EXPECT_EQ(ids(OnlineLevelSortType::Time), std::vector<std::string>{id});
    EXPECT_EQ(ids(OnlineLevelSortType::Search, "crane"), std::vector<std::string>{id});
    // B works from the snapshot fetched here, taken before the play and the rating, so the new
    // counts have to be read again from the server as A.
    DocumentSnapshot level = get(OnlineLevelApi::Get(id)).level;
    EXPECT_EQ(get(OnlineLevelCache::LoadOnlineLevelData(level)).mapName.str(), "Crane Leap");
    get(OnlineLevelManager::AddPopular(level));
    OnlineLevelManager::AddRecentLevel(level);
    get(OnlineLevelManager::RateLevel(level, 4));
    OnlineLevelManager::SetFavourite(level);
    EXPECT_EQ(ids(OnlineLevelSortType::Favourite), std::vector<std::string>{id});
    EXPECT_EQ(ids(OnlineLevelSortType::Recent), std::vector<std::string>{id});
    EXPECT_EQ(wallet->Coin(), 0) << "B's wallet: playing an online level pays nothing";

    use(a);
    OnlineLevelApi::LevelState seen = get(OnlineLevelApi::Get(id));
    EXPECT_EQ(seen.level.getInt64("Popular"), 1);
    // The single rating of 4 does not stand alone: the numbers are those of 20 earlier ratings
    // averaging 3, so the count is 20 + 1 = 21 and the mean (20 * 3 + 4) / 21 = 64 / 21, about
    // 3.05.
    EXPECT_EQ(seen.level.getInt64("RateTime"), 21);
    EXPECT_NEAR(seen.level.getDouble("Rate"), 64.0 / 21.0, 1e-4);
    EXPECT_TRUE(seen.isOwn);
    // An early claim is not an error: it succeeds and pays 0.
    EXPECT_EQ(get(OnlineLevelManager::ClaimCoin(seen.level)), 0) << "not before a day has passed";

    // A day later (the server's hold made short): however often pressed, paid once.
    holdSeconds = 0;
    // Starting the server again passes the new hold through adjustServer(). The database object
    // stays, so the level and its held coins are still there.
    startServer();
    int64_t paid = 0;
    // Each press uses the same old snapshot, so the claim cannot rely on the client's copy being
    // up to date. The sum is 10000 whichever press is paid.
    for (int press = 0; press < 3; ++press) paid += get(OnlineLevelManager::ClaimCoin(seen.level));
    EXPECT_EQ(paid, 10000);
    EXPECT_EQ(wallet->Coin(), 10000);

    // Five other players report it: it leaves the lists, until the operator restores it.
    for (int i = 0; i < 5; ++i) {
        // Every report comes from a new profile. Reports 0, 2 and 4 say "offensive", 1 and 3 say
        // "spam", and the two reasons count towards the same total of five.
        newDevice("Reporter " + std::to_string(i));
        get(OnlineLevelManager::ReportLevel(get(OnlineLevelApi::Get(id)).level, i % 2 ? "spam" : "offensive"));
    }
    use(b);
    EXPECT_TRUE(ids(OnlineLevelSortType::Time).empty());
    EXPECT_TRUE(ids(OnlineLevelSortType::Search, "crane").empty());
    EXPECT_EQ(ids(OnlineLevelSortType::Favourite), std::vector<std::string>{id}) << "a favourite still opens";
    const nlohmann::json reports = admin("GET", "/v1/admin/reports");
    // Stops the test if the list is empty, since element 0 is read next.
    ASSERT_EQ(reports["levels"].size(), 1u);
    EXPECT_EQ(reports["levels"][0]["reports"], 5);
    admin("POST", "/v1/admin/reports/" + id + "/restore");
    EXPECT_EQ(ids(OnlineLevelSortType::Time), std::vector<std::string>{id});
    // Hiding and restoring the level, and the server's restart, have left its play count as it
    // was.
    EXPECT_EQ(get(OnlineLevelApi::Get(id)).level.getInt64("Popular"), 1);
}

// Runs the whole story once for each name. The PostgreSQL run is skipped in SetUp when its
// environment variable is not set.
INSTANTIATE_TEST_SUITE_P(Backends, OnlineTwoPlayersTest, ::testing::Values("sqlite", "postgres"));

} // namespace wd::test
