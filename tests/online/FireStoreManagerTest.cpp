// The read-source throttle: 1800 s of unscaled time from the cache after a server fetch.
#include "platform/cloud/CloudFixture.h"
#include "online/FireStoreManager.h"

namespace wd::test {

using nlohmann::json;

// The table of fetch times is static and outlives a test, so it is cleared at the start. Frames of
// 0.5 seconds reach 1800 seconds in 3600 steps, and 0.5 is exact in binary, so the times hit whole
// and half seconds exactly.
class FireStoreManagerTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        FireStoreManager::mapFirestoreTime.clear();
        driver_.setFrameSeconds(0.5);
    }
    // Only moves forward: a time already reached steps no frame. The small tolerance avoids one
    // frame too many when a sum is rounded.
    void advanceTo(double unscaled) {
        while (Time::unscaledTime() + 1e-9 < unscaled) driver_.step();
    }
};

TEST_F(FireStoreManagerTest, AKeyIsServedFromTheCacheUpToAndIncluding1800Seconds) {
    // A key without a recorded time is not throttled.
    EXPECT_EQ(FireStoreManager::GetSourceFirestore("User_x"), ReadSource::Default);
    advanceTo(100);
    FireStoreManager::CooldownSourceLevelLeaderboard("User_x");
    EXPECT_EQ(FireStoreManager::mapFirestoreTime["User_x"], 100.0f);
    advanceTo(1000);
    EXPECT_EQ(FireStoreManager::GetSourceFirestore("User_x"), ReadSource::Cache);
    advanceTo(1900);
    // 1900 - 100 is exactly 1800, which still belongs to the cool-down; the next frame makes it
    // 1800.5 and ends it.
    EXPECT_EQ(FireStoreManager::GetSourceFirestore("User_x"), ReadSource::Cache);
    advanceTo(1900.5);
    EXPECT_EQ(FireStoreManager::GetSourceFirestore("User_x"), ReadSource::Default);
    EXPECT_EQ(FireStoreManager::GetSourceFirestore("User_y"), ReadSource::Default);
}

TEST_F(FireStoreManagerTest, ReadsFollowTheThrottleAndRetryFromTheServer) {
    std::string user = get(Cloud::database().add("user", json{{"PlayerName", "First"}, {"CountryFlagId", "in"}}));
    std::string key = "User_" + user;
    // The profile is in this device's cache (it wrote it), but the first read still goes to the server.
    auto first = get(FireStoreManager::GetDocument(key, "user/" + user));
    EXPECT_EQ(first.source, ReadSource::Default);
    EXPECT_EQ(first.snapshot.getString("PlayerName"), "First");
    // at() throws for a missing key, so this also proves that the read recorded its time.
    float fetchedAt = FireStoreManager::mapFirestoreTime.at(key);

    // Changed on the server: within the cool-down the cache still answers, and the time stays.
    get(Cloud::database().update("user/" + user, json{{"PlayerName", "Second"}}));
    // Puts the old name back in the cache, so the cache says "First" and the server "Second". The
    // name that is read then shows which of them answered.
    Cloud::database().cache()->putDocument("user/" + user, true, json{{"PlayerName", "First"}});
    advanceTo(fetchedAt + 1000);
    auto cached = get(FireStoreManager::GetDocument(key, "user/" + user));
    EXPECT_EQ(cached.source, ReadSource::Cache);
    EXPECT_EQ(cached.snapshot.getString("PlayerName"), "First");
    // A read from the cache does not renew the time; otherwise frequent reads would put off the
    // next server fetch without end.
    EXPECT_EQ(FireStoreManager::mapFirestoreTime.at(key), fetchedAt);

    advanceTo(fetchedAt + 1800.5);
    auto fresh = get(FireStoreManager::GetDocument(key, "user/" + user));
    EXPECT_EQ(fresh.source, ReadSource::Default);
    EXPECT_EQ(fresh.snapshot.getString("PlayerName"), "Second");
    EXPECT_GT(FireStoreManager::mapFirestoreTime.at(key), fetchedAt + 1800);
}

TEST_F(FireStoreManagerTest, ACacheMissIsAnsweredByTheServerAndRecorded) {
    std::string key = "LeaderboardLevel_TopScore_Hill";
    // Records a time without reading anything, so the throttle chooses the cache although it holds
    // nothing for this query.
    FireStoreManager::CooldownSourceLevelLeaderboard(key); // within the cool-down, but never cached
    auto board = get(FireStoreManager::Query(key, "leadearboard/data/season1/top_score/Hill", "Score", 10));
    EXPECT_EQ(board.source, ReadSource::Default);
    // A collection without documents is a successful, empty answer, not an error.
    EXPECT_TRUE(board.documents.empty());

    stopServer();
    // Leaves the cool-down behind, so the query goes to the server, which is now stopped.
    advanceTo(Time::unscaledTime() + 1801);
    auto offline = FireStoreManager::Query(key, "leadearboard/data/season1/top_score/Other", "Score", 10);
    wait(offline);
    ASSERT_TRUE(offline.isFaulted());
    EXPECT_EQ(offline.errorMessage(), "Check your network connection");
}

} // namespace wd::test
