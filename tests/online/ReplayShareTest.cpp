// Replays shared through the real cloud server on loopback: one device shares a saved replay, a
// second opens it from the code; unknown, mistyped and damaged shares are refused with a reason
// and leave the player's own replay of that name as it was.
#include "online/ReplayShare.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/DataFolder.h"
#include "platform/cloud/CloudFixture.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayManager.h"

namespace wd::test {

using nlohmann::json;

namespace {
// A doll's head moving right for a second, and a TNT going off.
Replay sampleReplay(float start) {
    Replay r;
    ReplayCurve head;
    head.GameObjectPath = "Level/Doll/Head";
    head.Type = ReplayTypes::Transform;
    head.PropertyName = "localPosition.x";
    for (int frame = 0; frame <= 30; ++frame) head.Keys.push_back({float(frame) / 30, start + float(frame) * 0.2f});
    r.Curves.push_back(std::move(head));
    r.Events.push_back(ReplayEvent{0.5f, "Level/TNT", "Explode", int32_t(3)});
    return r;
}

DismountData sampleSummary(float score) {
    return DismountData(nrbf::DateTime::fromTicks(638000000000000000, 2), std::string("LEVEL1"), "Doll", "", "Pose", 1, "",
                        {"", "Saw"}, {}, score);
}
} // namespace

class ReplayShareTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        std::filesystem::create_directories(path("data"));
        DataFolder::set(path("data"));
    }
    // Signs in as a fresh device, as a new player's game does.
    void becomeNewPlayer(const std::string& name) {
        Cloud::connection().deviceToken.clear();
        get(Cloud::database().add("user", json{{"PlayerName", name}, {"CountryFlagId", "in"}}));
    }
    std::string saved(const std::string& name, const char* extension) {
        return AtomicFile::read(ReplayManager::ReplayPath(name, extension)).value_or("(none)");
    }
    // The failure's reason, or "succeeded".
    template <class T>
    std::string failureOf(Task<T> task) {
        wait(task);
        return task.isFaulted() ? task.errorMessage() : "succeeded";
    }
    // Shares `bytes` as a replay straight to the server, as a hostile or broken game might.
    std::string shareRaw(const std::string& bytes) {
        HttpRequest request = Cloud::connection().request("POST", "/v1/replays", bytes);
        for (auto& [field, value] : request.headers)
            if (field == "Content-Type") value = "replay/rpl";
        HttpResponse answer = get(HttpClient::forEngine().send(request));
        EXPECT_TRUE(answer.ok()) << answer.body;
        return json::parse(answer.body, nullptr, false).value("code", "");
    }
};

TEST_F(ReplayShareTest, ASharedReplayOpensOnAnotherDeviceWithItsSummary) {
    becomeNewPlayer("Sharer");
    Replay replay = sampleReplay(1);
    DismountData summary = sampleSummary(1234.5f);
    ASSERT_TRUE(ReplayManager::SaveReplay("Big Crash", replay, &summary));
    std::string code = get(ReplayShare::Share("Big Crash"));
    ASSERT_EQ(ReplayShare::NormaliseCode(code), code);

    // A second player types the code in lower case with a dash and gets the run under a name.
    std::string rpl = saved("Big Crash", ".rpl"), add = saved("Big Crash", ".add");
    std::filesystem::remove_all(path("data"));
    std::filesystem::create_directories(path("data"));
    becomeNewPlayer("Friend");
    std::string typed = code.substr(0, 4) + "-" + code.substr(4);
    for (char& ch : typed) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    get(ReplayShare::Open(typed, ReplayShare::DefaultName(code)));
    std::string name = ReplayShare::DefaultName(code);
    EXPECT_EQ(saved(name, ".rpl"), rpl);
    EXPECT_EQ(saved(name, ".add"), add);
    EXPECT_EQ(ReplayManager::LoadReplayAdditionalData(name), summary);
    ASSERT_TRUE(ReplayManager::LoadReplay(name).has_value());

    // A replay shared without a summary, opened over that name: the older summary goes with it.
    ASSERT_TRUE(ReplayManager::SaveReplay("Plain", sampleReplay(7), nullptr));
    std::string plain = get(ReplayShare::Share("Plain"));
    get(ReplayShare::Open(plain, name));
    EXPECT_EQ(saved(name, ".rpl"), saved("Plain", ".rpl"));
    EXPECT_EQ(saved(name, ".add"), "(none)");
}

TEST_F(ReplayShareTest, UnknownMistypedAndDamagedSharesChangeNothing) {
    becomeNewPlayer("Player");
    Replay mine = sampleReplay(3);
    DismountData mySummary = sampleSummary(10);
    ASSERT_TRUE(ReplayManager::SaveReplay("Mine", mine, &mySummary));
    std::string rpl = saved("Mine", ".rpl"), add = saved("Mine", ".add");

    std::string damaged = shareRaw(rpl.substr(0, rpl.size() / 2));
    std::string garbage = shareRaw("not a replay at all");
    std::string badSummary = shareRaw(rpl);
    get(Cloud::storage().upload("replays/" + badSummary + "/replay.add", "broken summary", "replay/add", {}));

    struct Case {
        std::string code;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"ABCD", "A replay code is eight letters and digits"},
        {"ABCDEFG0", "A replay code is eight letters and digits"}, // 0 is never in a code
        {"ZZZZZZZZ", "No replay is shared under the code ZZZZZZZZ"},
        {damaged, "The shared replay is damaged"},
        {garbage, "The shared replay is damaged"},
        {badSummary, "The shared replay's summary is damaged"},
    };
    for (const Case& c : cases) {
        std::string failure = failureOf(ReplayShare::Open(c.code, "Mine"));
        EXPECT_EQ(failure.rfind(c.reason, 0), 0u) << c.code << ": " << failure;
    }
    EXPECT_EQ(saved("Mine", ".rpl"), rpl);
    EXPECT_EQ(saved("Mine", ".add"), add);
    for (const auto& entry : std::filesystem::directory_iterator(path("data")))
        EXPECT_TRUE(entry.path().extension() == ".rpl" || entry.path().extension() == ".add") << entry.path();

    // Nothing damaged or missing leaves this device either.
    AtomicFile::write(ReplayManager::ReplayPath("Broken", ".rpl"), "half a replay");
    EXPECT_EQ(failureOf(ReplayShare::Share("Broken")).rfind("This replay is damaged", 0), 0u);
    EXPECT_EQ(failureOf(ReplayShare::Share("Nothing")), "There is no replay called Nothing");
    Cloud::connection().deviceToken.clear();
    EXPECT_EQ(failureOf(ReplayShare::Share("Mine")), "Missing device token");
}

} // namespace wd::test
