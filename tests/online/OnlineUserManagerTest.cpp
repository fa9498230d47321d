// The player's cloud profile: made without asking on first start (retried every second while the
// cloud is away), renamed and re-flagged only once the cloud took the change, names held to the
// rules before anything is sent.
#include "online/OnlineUserCreationLoop.h"
#include "online/OnlineUserManager.h"

#include "platform/core/GameObject.h"
#include "services/CloudWithPrefs.h"

#include <regex>

namespace wd::test {

// Tests here compare two copies of the profile: the local one through OnlineUserManager and the
// server's through serverProfile().
class OnlineUserManagerTest : public CloudWithPrefs {
protected:
    void TearDown() override {
        // The listeners are shared by the whole process and the tests' lambdas hold references to
        // local counters, so none may outlive its test.
        OnlineUserManager::onChange.clear();
        CloudWithPrefs::TearDown();
    }
    // Pumps frames (1/60 s each) until `done` or 20 s of wall time.
    template <class F>
    bool pumpUntil(F done) {
        // The limit is wall time because the server answers in real time, however fast the frames
        // are stepped. The short sleep in the loop keeps it from spinning without a pause.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Asked once more, so a condition met by the very last frame still counts and a timeout
        // gives false.
        return done();
    }
    // For changes that must fail: a task that succeeds is itself reported as a failure, and the
    // caller then compares the reason.
    std::string failureOf(Task<> task) {
        wait(task);
        EXPECT_TRUE(task.isFaulted());
        return task.errorMessage();
    }
    // Reads the server's own copy with operator rights. The path is built from the local document
    // id, so a profile must exist first.
    nlohmann::json serverProfile() {
        return adminGet("/v1/documents/user/" + OnlineUserManager::UserDocumentIdFireStore())["fields"];
    }
    void makeProfile() { get(OnlineUserManager::CreateUser("Ana Crash", "de")); }
};

TEST_F(OnlineUserManagerTest, FirstStartOfflineKeepsTryingEverySecondUntilTheCloudAnswers) {
    // Stopped before the loop is made, so that its first attempts have nothing to reach.
    stopServer();
    int changes = 0;
    OnlineUserManager::onChange.add([&] { ++changes; });
    OnlineUserCreationLoop* loop = OnlineUserCreationLoop::Ensure();
    // With a second between attempts, the third comes after roughly 120 frames of 1/60 s, well
    // inside the limit of pumpUntil().
    ASSERT_TRUE(pumpUntil([&] { return loop->attempts() >= 3; }));
    // An empty document id is how "no profile yet" shows. The plain name is a local fallback, and
    // failed attempts notify nobody.
    EXPECT_EQ(OnlineUserManager::UserDocumentIdFireStore(), "");
    EXPECT_EQ(OnlineUserManager::UserName(), "Noname");
    EXPECT_EQ(changes, 0);

    startServer();
    ASSERT_TRUE(pumpUntil([] { return !OnlineUserManager::UserDocumentIdFireStore().empty(); }));
    // One notification for the profile's creation, none for the attempts that failed before it.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(std::regex_match(OnlineUserManager::UserName(), std::regex("Noname_[0-9]{1,6}")))
        << OnlineUserManager::UserName();
    EXPECT_EQ(serverProfile()["PlayerName"], OnlineUserManager::UserName());
    EXPECT_EQ(serverProfile()["CountryFlagId"], "in");
    EXPECT_FALSE(Cloud::connection().deviceToken.empty());

    // Once made, the profile is never made again.
    const int attempts = loop->attempts();
    // 150 frames are 2.5 s of game time, enough for two more attempts if the loop were still
    // trying.
    for (int i = 0; i < 150; ++i) driver_.step();
    EXPECT_EQ(loop->attempts(), attempts);
    loop->gameObject().destroy();
}

TEST_F(OnlineUserManagerTest, NamesAreTrimmedAndHeldToTheRulesBeforeAnythingIsSent) {
    makeProfile();
    // The last a of the accented name is written \x61 because a hex escape takes in every hex
    // digit after it: a plain a would be read as part of \xAD.
    const struct {
        const char* typed;
        const char* stored; // empty: refused with `message`
        const char* message;
    } cases[] = {
        {"", "", "Your name can't be empty!"},
        {"   \t ", "", "Your name can't be empty!"},
        {"  ab  ", "", "Your name needs at least 3 characters."},
        {"abcdefghijklmnopqrstu", "", "Your name can have at most 20 characters."},
        {"Evil\xE2\x80\xAEname", "", "Your name may only use letters, digits, spaces and punctuation."},
        {"Two\nlines", "", "Your name may only use letters, digits, spaces and punctuation."},
        {"  Zo\xC3\xAB Crash  ", "Zo\xC3\xAB Crash", ""},
        {"Jos\xC3\xA9 Mar\xC3\xAD\x61 Lopez 1", "Jos\xC3\xA9 Mar\xC3\xAD\x61 Lopez 1", ""}, // 20 characters, more bytes
        {"Bob", "Bob", ""},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, because the cases share one profile and an accepted name stays
        // for the next.
        const std::string before = OnlineUserManager::UserName();
        Task<> rename = OnlineUserManager::Rename(c.typed);
        wait(rename);
        if (*c.stored) {
            EXPECT_TRUE(rename.isSucceeded()) << c.typed << ": " << rename.errorMessage();
            EXPECT_EQ(OnlineUserManager::UserName(), c.stored);
            EXPECT_EQ(serverProfile()["PlayerName"], c.stored);
        } else {
            // A refusal must give the exact reason and leave both the local and the server's name
            // alone.
            EXPECT_EQ(rename.errorMessage(), c.message) << c.typed;
            EXPECT_EQ(OnlineUserManager::UserName(), before);
            EXPECT_EQ(serverProfile()["PlayerName"], before);
        }
    }
}

TEST_F(OnlineUserManagerTest, ChangesWithoutAProfileOrACloudFailAndKeepTheLocalProfile) {
    // No profile has been made yet, so the message stands alone, without the reason that the later
    // failures add after a colon.
    EXPECT_EQ(failureOf(OnlineUserManager::Rename("Ana")), "Rename Fail");
    EXPECT_EQ(failureOf(OnlineUserManager::ChangeCountryFlag("fr")), "Change Flag Fail");

    makeProfile();
    int changes = 0;
    // Added after makeProfile(), so the creation's own notification is not counted.
    OnlineUserManager::onChange.add([&] { ++changes; });
    get(OnlineUserManager::ChangeCountryFlag("fr"));
    EXPECT_EQ(OnlineUserManager::CountryFlagId(), "fr");
    EXPECT_EQ(serverProfile()["CountryFlagId"], "fr");
    EXPECT_EQ(changes, 1);

    // A flag the cloud refuses names its reason; a cloud that is gone asks for the connection.
    EXPECT_EQ(failureOf(OnlineUserManager::ChangeCountryFlag(std::string(40, 'x'))).rfind("Change Flag Fail: ", 0), 0u);
    stopServer();
    EXPECT_EQ(failureOf(OnlineUserManager::Rename("Someone Else")), "Rename Fail: Check Your Internet");
    EXPECT_EQ(failureOf(OnlineUserManager::ChangeCountryFlag("it")), "Change Flag Fail: Check Your Internet");
    EXPECT_EQ(OnlineUserManager::UserName(), "Ana Crash");
    EXPECT_EQ(OnlineUserManager::CountryFlagId(), "fr");
    // Still 1, from the accepted flag: the refused flag and the two changes tried without a server
    // notified nobody.
    EXPECT_EQ(changes, 1);
}

TEST_F(OnlineUserManagerTest, OtherPlayersProfilesAreReadByIdAndAMissingOneIsNone) {
    makeProfile();
    std::optional<OnlineUserData> mine = get(OnlineUserManager::GetUserData(OnlineUserManager::UserDocumentIdFireStore()));
    // Must hold before the fields are read through the optional. An unknown id gives an empty one.
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->PlayerName, "Ana Crash");
    EXPECT_EQ(mine->CountryFlagId, "de");
    EXPECT_FALSE(get(OnlineUserManager::GetUserData("no-such-player")));
}

} // namespace wd::test
