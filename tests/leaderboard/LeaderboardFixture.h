#pragma once
// The leaderboards as the game runs them: a real preference store and wallet, the manager on its
// long-lived object, and the real server on a loopback port; the player's profile is made by adding
// to "user" as the game does.
#include "leaderboard/LeaderBoardManager.h"
#include "platform/cloud/CloudFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"
#include "support/TempDir.h"

#include <functional>

namespace wdtest {

class LeaderboardFixture : public wd::test::CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        openStore();
        wd::Cloud::connection().onDeviceToken = [](const std::string& id, const std::string&) {
            wd::Prefs::setString(LeaderBoardManager::UserIdKey, id);
        };
    }
    void TearDown() override {
        if (LeaderBoardManager* m = LeaderBoardManager::Instance()) m->gameObject().destroy();
        driver_.step();
        wd::PreferenceStore::setCurrent(nullptr);
        CloudFixture::TearDown();
    }

    // The store and wallet as a fresh start of the game finds them on disk.
    void openStore() {
        if (wallet) wallet->gameObject().destroy();
        driver_.step();
        wd::PreferenceStore::setCurrent(nullptr);
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        wd::GameObject* object = wd::instantiate(wd::Prefab{"PlayerPersistentData", [](wd::GameObject& root) {
                                                                root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad =
                                                                    true;
                                                            }});
        wallet = object->getComponent<PlayerPersistentData>();
    }
    // A new start of the game: the manager of the last one goes, a new one takes over.
    LeaderBoardManager* startGame() {
        if (LeaderBoardManager* m = LeaderBoardManager::Instance()) m->gameObject().destroy();
        driver_.step();
        return LeaderBoardManager::ensure({"Double Stairs", "Brick Ramp"});
    }
    void signUp(const std::string& name = "Ana") {
        get(wd::Cloud::database().add("user", {{"PlayerName", name}, {"CountryFlagId", "de"}}));
        ASSERT_FALSE(LeaderBoardManager::UserId().empty());
    }
    // Pumps frames until `done` holds (real time passes for the server and the routines' waits).
    bool pumpUntil(const std::function<bool()>& done, double seconds = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    nlohmann::json entry(const std::string& board, const std::string& level, int season = 1) {
        auto doc = get(wd::Cloud::database().get("leadearboard/data/season" + std::to_string(season) + "/" + board + "/" + level +
                                                 "/" + LeaderBoardManager::UserId()));
        return doc.exists() ? doc.fields()["Score"] : nlohmann::json();
    }
    ScoreSubmission placed(LeaderBoardManager* m, const std::string& runId) {
        pumpUntil([&] {
            auto s = m->Submission(runId);
            return s && (s->state == ScoreSubmission::State::Placed || s->state == ScoreSubmission::State::Dropped);
        });
        return m->Submission(runId).value_or(ScoreSubmission{});
    }

    TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    PlayerPersistentData* wallet = nullptr;
};

} // namespace wdtest
