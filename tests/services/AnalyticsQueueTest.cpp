// Analytics events wait on disk while the backend cannot be reached and across restarts, arrive
// once each, and what the intake refuses for the day stays queued instead of being lost.
#include "services/AnalyticsQueue.h"

#include "CloudWithPrefs.h"
#include "platform/core/Time.h"
#include "services/VorelBridge.h"

#include <map>

namespace wd::test {

class AnalyticsQueueTest : public CloudWithPrefs {
protected:
    std::unique_ptr<AnalyticsQueue> openQueue() {
        std::string error;
        auto queue = AnalyticsQueue::open(path("analytics.sqlite"), &error);
        EXPECT_TRUE(queue) << error;
        return queue;
    }
    // Frames (each pumping the queue) until `done` holds or 20 s of real time passed.
    template <class Done>
    bool pumpUntil(AnalyticsQueue* queue, Done done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (queue) queue->pump(Time::unscaledTime());
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    // Today's events on the server, by name.
    std::map<std::string, int64_t> received() {
        std::map<std::string, int64_t> out;
        const nlohmann::json report = adminGet("/v1/admin/analytics?days=1");
        for (const auto& e : report["events"]) out[e["name"]] += e["count"].get<int64_t>();
        return out;
    }
};

TEST_F(AnalyticsQueueTest, EventsLoggedOfflineSurviveARestartAndArriveOnce) {
    stopServer();
    auto queue = openQueue();
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(queue->push(i % 3 ? "level_load_007" : "stay_editor_30s"));
    ASSERT_TRUE(pumpUntil(queue.get(), [&] { return queue->retryAt() > 0 && queue->batchesInFlight() == 0; }));
    EXPECT_EQ(queue->stored(), 120u) << "nothing leaves the disk unless the intake took it";
    queue.reset(); // the game quits

    startServer();
    VorelBridge* bridge = VorelBridge::ensure();
    bridge->useAnalyticsQueue(openQueue());
    bridge->LogEvent("earn_rewarded_spin");
    ASSERT_TRUE(
        pumpUntil(nullptr, [&] { return bridge->analytics()->stored() == 0 && bridge->analytics()->batchesInFlight() == 0; }))
        << bridge->analytics()->stored() << " still queued";
    EXPECT_EQ(received(),
              (std::map<std::string, int64_t>{{"earn_rewarded_spin", 1}, {"level_load_007", 80}, {"stay_editor_30s", 40}}));
}

class AnalyticsQuotaTest : public AnalyticsQueueTest {
protected:
    void adjustServer(cloud::ServerOptions& o) override { o.analyticsPerAddress = 100; }
};

TEST_F(AnalyticsQuotaTest, WhatTheDaysQuotaRefusesStaysQueuedUntilTheIntakeSaysToTryAgain) {
    auto queue = openQueue();
    for (int i = 0; i < 150; ++i) queue->push("level_load_123");
    ASSERT_TRUE(pumpUntil(queue.get(), [&] { return queue->retryAt() > 0 && queue->batchesInFlight() == 0; }));
    EXPECT_EQ(queue->stored(), 50u);
    EXPECT_EQ(received(), (std::map<std::string, int64_t>{{"level_load_123", 100}}));
    // The intake's Retry-After (the rest of the UTC day) holds the next try back, however many frames pass.
    EXPECT_GE(queue->retryAt(), Time::unscaledTime() + 1);
    queue->pump(Time::unscaledTime() + 0.5);
    EXPECT_EQ(queue->batchesInFlight(), 0);
}

TEST_F(AnalyticsQueueTest, NamesTheIntakeWouldRefuseAreNotQueued) {
    auto queue = openQueue();
    for (const std::string& name : {std::string(), std::string("level load"), std::string("niveau_é"), std::string(101, 'a'),
                                    std::string("a;DROP TABLE events")})
        EXPECT_FALSE(queue->push(name)) << name;
    EXPECT_TRUE(queue->push(std::string(100, 'a')));
    EXPECT_EQ(queue->stored(), 1u);
}

} // namespace wd::test
