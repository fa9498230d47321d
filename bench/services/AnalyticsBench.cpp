// Analytics: what logging an event costs the frame, and how long 10,000 events that waited
// offline take to reach the backend's intake (a real server on loopback, SQLite) once it answers.
#include "platform/cloud/Cloud.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "server/cloud/CloudServer.h"
#include "services/AnalyticsQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

namespace {

struct World {
    std::filesystem::path folder;
    std::unique_ptr<wd::cloud::CloudServer> server;
    wd::Engine engine;
    wd::HeadlessDriver driver{engine, 1.0 / 60.0};

    World() {
        folder = std::filesystem::temp_directory_path() / ("wd-analytics-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        wd::cloud::ServerOptions o;
        o.port = 0;
        o.dataFolder = (folder / "server").string();
        o.tokenRate = 0;
        o.anonRate = 0;
        o.seasonTimer = false;
        o.analyticsPerAddress = int64_t(1) << 40; // one address sends every round's events
        o.analyticsPerDevice = int64_t(1) << 40;
        server = std::make_unique<wd::cloud::CloudServer>(o);
        std::string error;
        if (!server->start(&error)) throw std::runtime_error(error);
        wd::Cloud::configure(server->baseUrl(), "");
    }
    ~World() {
        wd::Cloud::disable();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::unique_ptr<AnalyticsQueue> queue(const std::string& name) { return AnalyticsQueue::open((folder / name).string()); }
};

World& world() {
    static World w;
    return w;
}

// One event logged: what a frame pays (a row in the queue's file).
void BM_AnalyticsLogOneEvent(benchmark::State& state) {
    auto queue = world().queue("log.sqlite");
    for (auto _ : state) queue->push("level_load_007");
}
BENCHMARK(BM_AnalyticsLogOneEvent);

// 10,000 queued events to the intake, frame after frame, until the file is empty.
void BM_AnalyticsFlush10000(benchmark::State& state) {
    World& w = world();
    auto queue = w.queue("flush.sqlite");
    double longestPump = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i) queue->push(i % 2 ? "level_load_007" : "earn_rewarded_spin");
        state.ResumeTiming();
        while (queue->stored() > 0) {
            auto before = std::chrono::steady_clock::now();
            queue->pump(wd::Time::unscaledTime());
            longestPump = std::max(longestPump,
                                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
            w.driver.step();
        }
    }
    state.counters["events/s"] = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["longest_pump_ms"] = longestPump;
}
BENCHMARK(BM_AnalyticsFlush10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
