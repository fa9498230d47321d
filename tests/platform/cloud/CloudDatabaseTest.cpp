// Documents through the engine's client: typed reads, writes, transforms, queries and the cache.
#include "platform/cloud/CloudFixture.h"

namespace wd::test {

using nlohmann::json;

namespace {
// LevelDataLocation repeats the document's own path. A Rate of 3.0 over a RateTime of 20 means a
// sum of 60, which the expected value after a vote builds on.
json level(const std::string& id, int64_t seconds) {
    return json{{"LevelDataLocation", "level_editor/" + id},
                {"LevelName", "Hill?!"},
                {"Owner", "Me"},
                {"Rate", 3.0},
                {"RateTime", 20},
                {"Popular", 0},
                {"Time", Timestamp{seconds, 250}.toJson()}};
}
const std::string kLevel = "0b1c2d3e-0000-4000-8000-000000000001";
} // namespace

TEST_F(CloudFixture, DocumentsRoundTripWithTypedReads) {
    std::string savedId, savedToken;
    // The fixture starts with no device token, and adding the user document is what brings one.
    // The callback gets the new document's id and the token, which the connection then holds too.
    Cloud::connection().onDeviceToken = [&](const std::string& id, const std::string& token) {
        savedId = id;
        savedToken = token;
    };
    std::string user = get(Cloud::database().add("user", json{{"PlayerName", "Noname_7"}, {"CountryFlagId", "in"}}));
    EXPECT_EQ(savedId, user);
    EXPECT_FALSE(savedToken.empty());
    EXPECT_EQ(Cloud::connection().deviceToken, savedToken);

    get(Cloud::database().update("user/" + user, json{{"PlayerName", "Bob"}}));
    DocumentSnapshot profile = get(Cloud::database().get("user/" + user));
    EXPECT_TRUE(profile.exists());
    EXPECT_EQ(profile.id(), user);
    EXPECT_EQ(profile.getString("PlayerName"), "Bob");

    get(Cloud::database().set("level_editor/" + kLevel, level(kLevel, 1709647629)));
    // The vote folds 5 into the mean: (5 + 3.0 * 20) / 21 is about 3.095, now over 21 votes. The
    // transform's own answer already carries the new count.
    auto voted = get(Cloud::database().transform("level_editor/" + kLevel, {FieldTransform::vote(5)}));
    EXPECT_EQ(voted.getInt64("RateTime"), 21);
    DocumentSnapshot snap = get(Cloud::database().get("level_editor/" + kLevel));
    EXPECT_FLOAT_EQ(snap.getFloat("Rate"), (5.0f + 60.0f) / 21.0f);
    EXPECT_EQ(snap.getInt64("Popular"), 0);
    EXPECT_EQ(snap.getString("LevelName"), "Hill?!");
    // The server stamps the upload time itself.
    ASSERT_TRUE(snap.getTimestamp("Time"));
    // The document was sent with a fixed old time, so a value within a minute of the local clock
    // shows that it was replaced.
    EXPECT_NEAR(double(snap.getTimestamp("Time")->seconds), double(Timestamp::now().seconds), 60.0);

    // Reading a missing document is not a failure: the task succeeds, and the snapshot still knows
    // the id it was asked for. Callers have to check exists().
    DocumentSnapshot missing = get(Cloud::database().get("user/nobody"));
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.id(), "nobody");

    get(Cloud::database().remove("level_editor/" + kLevel));
    EXPECT_FALSE(get(Cloud::database().get("level_editor/" + kLevel)).exists());
}

TEST_F(CloudFixture, FailuresCarryTheServersReason) {
    get(Cloud::database().add("user", json{{"PlayerName", "Player A"}}));
    // The add above gave this device a valid token, so the refusal is about ownership. These tasks
    // go through wait, because get expects success.
    auto t = Cloud::database().update("user/someone-else", json{{"PlayerName", "Player B"}});
    wait(t);
    ASSERT_TRUE(t.isFaulted());
    EXPECT_EQ(t.errorMessage(), "Not your document");
    Cloud::connection().deviceToken = "forged";
    // No level document was written in this test, so the token error takes precedence over the
    // missing document.
    auto forged = Cloud::database().transform("level_editor/" + kLevel, {FieldTransform::increment("Popular", 1)});
    wait(forged);
    EXPECT_EQ(forged.errorMessage(), "Invalid device token");
}

TEST_F(CloudFixture, QueriesOrderAndLimitAndTheCacheAnswersThemLater) {
    get(Cloud::database().add("user", json{{"PlayerName", "Player A"}}));
    for (int i = 0; i < 4; ++i) {
        // i stays a single digit, which keeps each id at its full 36 characters.
        std::string id = "0b1c2d3e-0000-4000-8000-00000000000" + std::to_string(i);
        get(Cloud::database().set("level_editor/" + id, level(id, 1000 + i)));
    }
    // Newest first. The server stamps Time on each write, so the order of writing decides, and ids
    // 3 and 2 were written last.
    auto newest = get(Cloud::database().query("level_editor", "Time", 2));
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].id(), "0b1c2d3e-0000-4000-8000-000000000003");
    EXPECT_EQ(newest[1].id(), "0b1c2d3e-0000-4000-8000-000000000002");

    // The cache source answers what the server answered before, without asking it.
    auto neverAsked = Cloud::database().query("level_editor", "Popular", 2, ReadSource::Cache);
    // Answers are cached per query: these documents were already received ordered by Time, yet the
    // same ones ordered by Popular count as never asked. It fails although the server is still
    // running.
    wait(neverAsked);
    EXPECT_TRUE(neverAsked.isFaulted());
    // From here on a success can only come from the cache.
    stopServer();
    auto cached = get(Cloud::database().query("level_editor", "Time", 2, ReadSource::Cache));
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0].id(), newest[0].id());
    EXPECT_TRUE(cached[0].fromCache());
    // Offline, the default source falls back to the cache, and fails for what it never saw.
    auto fallback = get(Cloud::database().get("level_editor/0b1c2d3e-0000-4000-8000-000000000003"));
    // No single read of this document came before; writing it and receiving it in the query were
    // enough to cache it.
    EXPECT_TRUE(fallback.fromCache());
    auto unknown = Cloud::database().get("level_editor/0b1c2d3e-0000-4000-8000-00000000000f");
    wait(unknown);
    ASSERT_TRUE(unknown.isFaulted());
    EXPECT_NE(unknown.errorMessage().find("Cloud unreachable"), std::string::npos) << unknown.errorMessage();
}

TEST_F(CloudFixture, TheCacheSourceFailsForADocumentNeverRead) {
    std::string user = get(Cloud::database().add("user", json{{"PlayerName", "Player A"}}));
    // The server is up, but this source does not ask it, so an unknown document is a fault here
    // and not a snapshot that does not exist.
    auto t = Cloud::database().get("user/other", ReadSource::Cache);
    wait(t);
    EXPECT_TRUE(t.isFaulted());
    // A document this device wrote is in its cache.
    auto own = get(Cloud::database().get("user/" + user, ReadSource::Cache));
    EXPECT_EQ(own.getString("PlayerName"), "Player A");
}

} // namespace wd::test
