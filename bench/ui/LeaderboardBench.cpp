// The leaderboard screen opened from the menu on the local cloud (the embedded server of --cloud
// local), software renderer at 1280 × 720: from the opening until its first rows show with their
// players' names, on boards of thirty players with profiles (both boards of the first level).
// The first opening fetches every name (`first_open_ms`); the later ones find them cached.
#include "leaderboard/LeaderBoardManager.h"
#include "online/CloudSetup.h"
#include "platform/base/DataFolder.h"
#include "platform/cloud/HttpClient.h"
#include "platform/ui/Label.h"
#include "support/BenchScene.h"
#include "ui/ScreenStack.h"
#include "ui/UILeaderboard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

nlohmann::json call(const std::string& method, const std::string& target, const std::string& token, const nlohmann::json& body) {
    wd::HttpRequest r{method, CloudSetup::LocalUrl() + target};
    if (!token.empty()) r.headers.emplace_back("Authorization", "Bearer " + token);
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = body.dump();
    return nlohmann::json::parse(wd::HttpClient::sendBlocking(r).body, nullptr, false);
}

// Thirty players, each with a profile and a run on both boards of `level` in season 1.
void seedBoards(const std::string& level) {
    for (int i = 0; i < 30; ++i) {
        auto made = call("POST", "/v1/documents/user", "",
                         {{"fields", {{"PlayerName", "Racer " + std::to_string(i)}, {"CountryFlagId", "jp"}}}});
        const std::string id = made.value("id", ""), token = made.value("token", "");
        for (const char* board : {"top_score", "total_score"}) {
            nlohmann::json op = {{"op", std::string(board) == "top_score" ? "maximum" : "increment"},
                                 {"field", "Score"},
                                 {"value", 1000 + 37 * i}};
            if (std::string(board) == "total_score") op["runId"] = "bench-run-" + std::to_string(i);
            call("PATCH",
                 "/v1/documents/leadearboard/data/season1/" + std::string(board) + "/" + wd::HttpClient::escape(level) + "/" + id,
                 token, {{"createIfMissing", true}, {"transforms", nlohmann::json::array({op})}});
        }
    }
}

void BM_LeaderboardFirstRows(benchmark::State& state) {
    wdbench::BenchScene scene;
    wd::DataFolder::set(scene.dir.path());
    std::string error;
    if (!CloudSetup::Start("local", scene.dir.path(), &error)) return state.SkipWithError(error.c_str());
    scene.openMenu(30);
    LeaderBoardManager* boards = LeaderBoardManager::Instance();
    if (!boards || boards->builtInLevels().empty()) return state.SkipWithError("no built-in levels");
    seedBoards(boards->builtInLevels().front());
    auto pumpUntil = [&](auto done) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < until) {
            scene.driver->step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    };
    // The rows are in and the top ten's names have come.
    auto filled = [&] {
        auto* ui = ScreenStack::gInstance()->panelAs<UILeaderboard>(LeaderboardScreen::kPanel);
        if (!ui || !ui->IsShow || ui->status->text() == "Loading...") return false;
        for (size_t i = 0; i < 10; ++i)
            if (!ui->rows[i].row->activeSelf() || ui->rows[i].name->text() == "...") return false;
        return true;
    };
    double first = -1;
    for (auto _ : state) {
        const auto start = Clock::now();
        ScreenStack::gInstance()->open(std::make_unique<LeaderboardScreen>());
        if (!pumpUntil(filled)) state.SkipWithError("the first rows did not show");
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (first < 0) first = seconds * 1000;
        ScreenStack::gInstance()->back();
        scene.driver->step(5);
    }
    state.counters["first_open_ms"] = first;
    CloudSetup::Stop();
}
BENCHMARK(BM_LeaderboardFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace
