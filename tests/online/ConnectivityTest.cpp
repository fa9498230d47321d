// Connectivity checks and starting the cloud from the --cloud option.
#include "platform/cloud/CloudFixture.h"
#include "online/CloudSetup.h"
#include "online/InternetController.h"
#include "online/OnlineLevelData.h"
#include "online/OnlineUserData.h"
#include "platform/base/CorrectName.h"
#include "platform/store/PreferenceStore.h"

namespace wd::test {

using nlohmann::json;

// The controller is a process-wide object and its message callback captures this fixture. TearDown
// therefore clears the callback and the probe, or a later test would call into a destroyed object.
class ConnectivityTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        auto& c = InternetController::Instance();
        c.showMessage = [this](const std::string& text) { messages_.push_back(text); };
    }
    void TearDown() override {
        auto& c = InternetController::Instance();
        c.showMessage = nullptr;
        c.interfaceProbe = nullptr;
        CloudFixture::TearDown();
    }
    // Returns an empty optional when no answer came, which is different from the answer false. The
    // wait is bounded: 20000 rounds of at least 200 microseconds, so 4 seconds or more.
    std::optional<bool> check() {
        std::optional<bool> answer;
        InternetController::Instance().CheckInternet([&](bool ok) { answer = ok; });
        for (int i = 0; i < 20000 && !answer; ++i) {
            // Frames have to be stepped here, because an answer from the cloud arrives while the
            // engine runs.
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return answer;
    }
    std::vector<std::string> messages_;
};

TEST_F(ConnectivityTest, ReachableThroughAnInterfaceOrTheCloud) {
    InternetController::Instance().interfaceProbe = [] { return true; };
    EXPECT_EQ(check(), true);
    // Without an interface the check goes on to ask the cloud, so the answer can still be true.
    InternetController::Instance().interfaceProbe = [] { return false; };
    EXPECT_EQ(check(), true); // the cloud answers
    EXPECT_TRUE(messages_.empty());

    stopServer();
    EXPECT_EQ(check(), false);
    // The two checks that succeeded showed nothing; only the failed one adds a message.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Check your internet connection and try again!");
    // With the cloud disabled there is nothing left to ask, and the check still answers instead of
    // staying pending.
    Cloud::disable();
    EXPECT_EQ(check(), false);
    InternetController::Instance().CheckInternet(nullptr); // no action: only the message
    // One message from the stopped server, one from the disabled cloud and one from the call
    // without an action make 3. No frame is stepped after that last call, so its message is shown
    // at once.
    EXPECT_EQ(messages_.size(), 3u);
}

TEST_F(ConnectivityTest, LocalCloudRunsInProcessAndKeepsTheDeviceToken) {
    auto prefs = PreferenceStore::open(path("prefs.sqlite"));
    ASSERT_TRUE(prefs);
    // The store must be current before the cloud starts, since the device token is kept in the
    // preferences.
    PreferenceStore::setCurrent(prefs.get());
    std::string error;
    ASSERT_TRUE(CloudSetup::Start("local", path("data"), &error)) << error;
    // Checks only the beginning of the address, because the port is not fixed.
    EXPECT_EQ(CloudSetup::LocalUrl().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(path("data/cloud/cloud.sqlite")));
    std::string user = get(Cloud::database().add("user", OnlineUserData{"Noname_5", "in"}.ToFields()));
    std::string token = Prefs::getString(CloudSetup::DeviceTokenKey);
    EXPECT_FALSE(token.empty());

    // An upload's record as the game writes it: the owner name corrected, the level name as typed.
    std::string id = OnlineLevelData::NewDocumentId();
    // The time sent is 7 seconds after the epoch, decades away from now. The check within 60
    // seconds further down can therefore pass only if the server put in its own time.
    auto record = OnlineLevelData::ForUpload(id, "Saw, Stairs & More!", CorrectName("Bob!! the 2nd"), Timestamp{7, 0});
    get(Cloud::database().set(OnlineLevelData::DocumentPath(id), record.ToFields()));

    // Next start: same data, same token, so this device still owns its profile and level.
    CloudSetup::Stop();
    EXPECT_FALSE(Cloud::enabled());
    ASSERT_TRUE(CloudSetup::Start("local", path("data"), &error)) << error;
    // The token came from the preferences, not from a new registration. The update and the removal
    // below depend on it, as they touch records made before the restart.
    EXPECT_EQ(Cloud::connection().deviceToken, token);
    get(Cloud::database().update("user/" + user, json{{"PlayerName", "Renamed"}}));
    auto read = OnlineLevelData::FromSnapshot(get(Cloud::database().get(OnlineLevelData::DocumentPath(id))));
    EXPECT_EQ(read.LevelName, "Saw, Stairs & More!");
    // Only the owner's name went through CorrectName, which dropped "!!"; the level name above
    // keeps its comma, "&" and "!".
    EXPECT_EQ(read.Owner, "Bob the 2nd");
    EXPECT_EQ(read.LevelDataLocation, "level_editor/" + id);
    EXPECT_EQ(read.RateTime, 20);
    // The upload time is the server's clock, not the one the client sent.
    EXPECT_NEAR(double(read.Time.seconds), double(Timestamp::now().seconds), 60.0);
    get(Cloud::database().remove(OnlineLevelData::DocumentPath(id)));

    // Turning the cloud off counts as a successful start, and it replaces the local cloud that was
    // running.
    ASSERT_TRUE(CloudSetup::Start("off", path("data"), &error));
    EXPECT_FALSE(Cloud::enabled());
    CloudSetup::Stop();
    // The store is a local object, so the process-wide pointer must be cleared before the test
    // returns.
    PreferenceStore::setCurrent(nullptr);
}

TEST(OnlineLevelDataIds, AreFreshLowerCaseGuids) {
    std::string a = OnlineLevelData::NewDocumentId(), b = OnlineLevelData::NewDocumentId();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    for (size_t i = 0; i < a.size(); ++i) {
        // The groups have 8, 4, 4, 4 and 12 digits; with the 4 dashes that makes 36 characters.
        if (i == 8 || i == 13 || i == 18 || i == 23) EXPECT_EQ(a[i], '-');
        else EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(a[i])) && !std::isupper(static_cast<unsigned char>(a[i])));
    }
    OnlineLevelData d = OnlineLevelData::ForUpload(a, "L", "O", Timestamp{});
    // The paths are built from the id and not from the level name, so two levels with equal names
    // keep separate files.
    EXPECT_EQ(d.DataFilePath(), "level_editor/" + a + "/level_data.lvl");
    EXPECT_EQ(d.ImageFilePath(), "level_editor/" + a + "/level_image.png");
    auto meta = d.FileMetadata(a);
    ASSERT_EQ(meta.size(), 3u);
    EXPECT_EQ(meta[0].first, "LevelName");
    EXPECT_EQ(meta[1].first, "Owner");
    EXPECT_EQ(meta[2], (std::pair<std::string, std::string>{"ID", a}));
}

} // namespace wd::test
