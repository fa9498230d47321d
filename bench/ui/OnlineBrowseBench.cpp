// Browsing the online levels from the local cloud (the embedded server of --cloud local) on the
// real menu scene, software renderer at 1280 × 720: from the press that loads a page of seven
// levels until its entries show (`first_entries_ms`) and until all seven previews are downloaded,
// checked and shown (the iteration's time), with an empty preview cache each time.
#include "content/ContentPaths.h"
#include "online/CloudSetup.h"
#include "online/OnlineLevelManager.h"
#include "platform/base/DataFolder.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/HttpClient.h"
#include "platform/render/Picture.h"
#include "support/BenchScene.h"
#include "ui/OnlineLevelItemUI.h"
#include "ui/ScreenStack.h"
#include "ui/UIOnlineLevel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Blocks until the server has answered, so calls made in a row reach it in that order. An empty
// `token` leaves the Authorization header out, as when a player is first created. Parsing runs
// with exceptions off: a reply that isn't JSON gives a discarded value here instead of a throw.
nlohmann::json call(const std::string& method, const std::string& target, const std::string& token, std::string body,
                    const std::string& type = "application/json") {
    wd::HttpRequest r{method, CloudSetup::LocalUrl() + target};
    if (!token.empty()) r.headers.emplace_back("Authorization", "Bearer " + token);
    r.headers.emplace_back("Content-Type", type);
    r.body = std::move(body);
    return nlohmann::json::parse(wd::HttpClient::sendBlocking(r).body, nullptr, false);
}

// Seven levels, each by its own player, with a preview of the editor's size.
void seedLevels(const std::string& assets) {
    std::ifstream file(assets + "/demo-levels/Demo Saw Run.lvl", std::ios::binary);
    const std::string level((std::istreambuf_iterator<char>(file)), {});
    const std::string preview = wd::Picture(430, 322, wd::Color::bytes(90, 140, 200)).encodePng();
    for (int i = 0; i < 7; ++i) {
        nlohmann::json profile = {{"fields", {{"PlayerName", "Maker " + std::to_string(i)}, {"CountryFlagId", "in"}}}};
        // Creating the profile needs no token and returns one; the uploads and the document of
        // this level are then sent as that player.
        const std::string token = call("POST", "/v1/documents/user", "", profile.dump()).value("token", "");
        // 36 characters and the closing zero: 8-4-4-4-12 digits with four dashes. The last group
        // is `i + 1` padded to twelve, so i = 0 ends in 000000000001.
        char id[37];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i + 1);
        const std::string folder = std::string("level_editor/") + id;
        // Escaped because JSON's quotes and brackets can't stand as they are in a query string.
        const std::string meta = wd::HttpClient::escape(nlohmann::json::array({{"ID", id}}).dump());
        call("PUT", "/v1/files/" + folder + "/level_data.lvl?metadata=" + meta, token, level, "level/online_level");
        call("PUT", "/v1/files/" + folder + "/level_image.png?metadata=" + meta, token, preview, "image/png");
        nlohmann::json doc = {{"fields",
                               {{"LevelDataLocation", folder},
                                {"LevelName", "Level " + std::to_string(i)},
                                {"Owner", "Maker " + std::to_string(i)},
                                {"Rate", 3.0},
                                {"RateTime", 20},
                                {"Popular", 0},
                                {"Time", wd::Timestamp::now().toJson()}}}};
        // Sent last, so both files are already uploaded when the document naming their folder
        // appears.
        call("PUT", "/v1/documents/" + folder, token, doc.dump());
    }
}

void BM_OnlineLevelsPageWithSevenPreviews(benchmark::State& state) {
    wdbench::BenchScene scene;
    wd::DataFolder::set(scene.dir.path());
    std::string error;
    if (!CloudSetup::Start("local", scene.dir.path(), &error)) return state.SkipWithError(error.c_str());
    // Needs the running server: `call` builds its addresses from `LocalUrl()`.
    seedLevels(content::assetsDir());
    scene.openMenu(30);
    ScreenStack::gInstance()->open(std::make_unique<OnlineLevelsScreen>());
    UIOnlineLevel* page = ScreenStack::gInstance()->panelAs<UIOnlineLevel>(OnlineLevelsScreen::kPanel);
    // Runs frames until `done` holds or 10 s of wall time pass. It doesn't report which, so the
    // caller checks the condition again.
    auto pumpUntil = [&](auto done) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < until) {
            scene.driver->step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    };
    // A null entry counts as not loaded, while an empty list would pass at once.
    auto allPreviews = [&] {
        for (auto& item : page->levelSelectUis)
            if (!item || !item->isLoadDone) return false;
        return true;
    };
    // Lets the loading from the page's opening settle before the first measured round.
    pumpUntil(allPreviews);
    double firstTotal = 0;
    for (auto _ : state) {
        // Emptied before the clock starts, so the deletion isn't timed; with `ec`, a failure
        // doesn't throw.
        std::error_code ec;
        std::filesystem::remove_all(scene.dir.path() + "/OnlineLevels", ec);
        const auto start = Clock::now();
        page->LoadOnlineLevelList();
        pumpUntil([&] { return page->state() == "levels"; });
        // Both times count from the same `start`, so the entries' time is part of the iteration's,
        // not added to it.
        firstTotal += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pumpUntil(allPreviews);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!allPreviews()) state.SkipWithError("the previews did not all arrive");
    }
    // The mean over the rounds: a sum of 400 ms over 20 rounds gives 20.
    state.counters["first_entries_ms"] = firstTotal / double(state.iterations());
    CloudSetup::Stop();
}
// Manual time takes only what `SetIterationTime` is given, in seconds. The fixed count also spares
// trial runs, which would start the server and seed the levels again.
BENCHMARK(BM_OnlineLevelsPageWithSevenPreviews)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace
