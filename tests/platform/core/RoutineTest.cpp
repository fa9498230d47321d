/*
 * Steps an engine frame by frame to pin down when routines resume. A component starts a routine,
 * which runs at once up to its first wait; the headless driver then supplies frames, and each kind
 * of wait resumes at its own point in them. Tasks are completed through their source and pass a
 * result, an error or a cancellation to whoever awaits them. Time keeps running within a test, so
 * checks compare against a value taken beforehand.
 */
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace wd;

namespace {

// Empty, because starting and stopping routines comes from Component itself.
class Host : public Component {};

class Routines : public ::testing::Test {
protected:
    // Members are built from top to bottom: the driver takes the engine, and the host object is
    // created once the engine exists.
    Engine engine;
    HeadlessDriver driver{engine, 0.02};
    Host* host = GameObject::create("host")->addComponent<Host>();
};

// The end time goes out through a pointer, so its target must outlive the routine. It stays
// untouched while the wait is pending.
Routine waitGame(double s, double* doneAt) {
    co_await seconds(s);
    *doneAt = Time::realtimeSinceStartup();
}

Routine waitReal(double s, double* doneAt) {
    co_await realSeconds(s);
    *doneAt = Time::realtimeSinceStartup();
}

} // namespace

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        double expectGameDone;
    };
    // One game second takes 1 / 0.5 = 2 real seconds at half scale and never passes at scale 0,
    // which -1 stands for.
    for (Case c : {Case{1.0f, 1.0}, Case{0.5f, 2.0}, Case{0.0f, -1.0}}) {
        Time::setTimeScale(c.scale);
        double start = Time::realtimeSinceStartup();
        double gameDone = -1, realDone = -1;
        host->startRoutine(waitGame(1.0, &gameDone));
        host->startRoutine(waitReal(1.0, &realDone));
        driver.advanceSeconds(3.0);
        // A wait ends on a frame, so it may be off by one frame of 0.02 s; the rest of the
        // tolerance is for rounding.
        EXPECT_NEAR(realDone - start, 1.0, 0.021) << "scale " << c.scale;
        if (c.expectGameDone < 0) EXPECT_EQ(gameDone, -1) << "nothing in game time passes at scale 0";
        else EXPECT_NEAR(gameDone - start, c.expectGameDone, 0.021) << "scale " << c.scale;
        // At scale 0 the game wait is still pending and holds a pointer to gameDone, which goes
        // out of scope with this pass.
        host->stopAllRoutines();
    }
}

TEST_F(Routines, UnscaledWaitsIgnoreTheScale) {
    Time::setTimeScale(0.0f);
    bool done = false;
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda before the routine resumes.
    host->startRoutine([](bool* d) -> Routine {
        co_await unscaledSeconds(0.5);
        *d = true;
    }(&done));
    // 24 frames are 0.48 s, just short of the wait; two more make 0.52 s.
    driver.step(24);
    EXPECT_FALSE(done);
    driver.step(2);
    EXPECT_TRUE(done);
}

TEST_F(Routines, FixedStepsFollowAChangingStepLength) {
    driver.setFrameSeconds(1.0 / 60.0);
    uint64_t before = Time::fixedStepCount();
    driver.step(60); // 1 s at 0.02 s per step
    EXPECT_EQ(Time::fixedStepCount() - before, 50u);
    Time::setFixedDeltaTime(0.01f);
    before = Time::fixedStepCount();
    driver.step(60);
    // A remainder of time may carry over between frames, so the count may be off by one step.
    EXPECT_NEAR(double(Time::fixedStepCount() - before), 100.0, 1.0);
    Time::setFixedDeltaTime(0.02f);
    Time::setTimeScale(0.5f);
    // One real second now holds 0.5 s of game time: 0.5 / 0.02 = 25 steps.
    before = Time::fixedStepCount();
    driver.step(60);
    EXPECT_NEAR(double(Time::fixedStepCount() - before), 25.0, 1.0) << "slow motion means fewer steps";
    Time::setFixedDeltaTime(-1.0f); // refused
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(Routines, ALongFrameRunsAtMostTheCapOfSteps) {
    Time::setMaxFixedStepsPerFrame(4);
    // The raised limit lets the whole second through, so only the step cap holds back the 1.0 /
    // 0.02 = 50 steps that would be due.
    Time::setMaximumDeltaTime(10.0f);
    uint64_t before = Time::fixedStepCount();
    engine.runFrame(1.0);
    EXPECT_EQ(Time::fixedStepCount() - before, 4u);
    before = Time::fixedStepCount();
    engine.runFrame(0.02);
    EXPECT_EQ(Time::fixedStepCount() - before, 1u) << "the backlog was dropped, not carried";
}

TEST_F(Routines, WaitPointsResumeInFrameOrder) {
    std::vector<std::string> order;
    struct Ticker : Component {
        std::vector<std::string>* order = nullptr;
        void update() override { order->push_back("update"); }
        void fixedUpdate() override { order->push_back("fixed"); }
        void lateUpdate() override { order->push_back("late"); }
    };
    auto* ticker = GameObject::create("t")->addComponent<Ticker>();
    ticker->order = &order;
    driver.step(); // let it start
    order.clear();
    host->startRoutine([](std::vector<std::string>* o) -> Routine {
        o->push_back("started");
        co_await nextFrame();
        o->push_back("frame");
        co_await nextFixedStep();
        o->push_back("fixedstep");
        co_await endOfFrame();
        o->push_back("endofframe");
    }(&order));
    driver.step();
    // "started" is logged inside startRoutine, before the frame. The waits then resume after the
    // update, fixedUpdate and lateUpdate hooks, all within this one frame.
    EXPECT_EQ(order, (std::vector<std::string>{"started", "update", "frame", "fixed", "fixedstep", "late", "endofframe"}));
}

TEST_F(Routines, StopByHandleStopAllAndWithTheirObject) {
    int ticks = 0;
    auto ticker = [](int* t) -> Routine {
        for (;;) {
            ++*t;
            co_await nextFrame();
        }
    };
    RoutineHandle h = host->startRoutine(ticker(&ticks));
    driver.step(3);
    // One tick comes at the start and one with each frame: 1 + 3 = 4.
    EXPECT_EQ(ticks, 4);
    host->stopRoutine(h);
    driver.step(3);
    EXPECT_EQ(ticks, 4);

    host->startRoutine(ticker(&ticks));
    // The restarted routine ticked once on starting, giving 5, and gets no further frame.
    host->gameObject().setActive(false);
    driver.step(3);
    EXPECT_EQ(ticks, 5) << "deactivating the object ends its routines";
    host->gameObject().setActive(true);
    // An empty routine is not started, and the handle 0 says so.
    EXPECT_EQ(host->startRoutine(Routine()), 0u);

    host->startRoutine(ticker(&ticks));
    host->gameObject().destroy();
    driver.step(3);
    EXPECT_EQ(ticks, 6);
}

TEST_F(Routines, NestedRoutinesAndConditions) {
    bool flag = false;
    std::vector<int> seen;
    auto inner = [](std::vector<int>* s) -> Routine {
        s->push_back(1);
        co_await nextFrame();
        s->push_back(2);
    };
    host->startRoutine([](std::vector<int>* s, bool* f, decltype(inner) in) -> Routine {
        // Awaiting a routine runs it to its end before this one goes on, so 3 comes after 2.
        co_await in(s);
        s->push_back(3);
        co_await until([f] { return *f; });
        s->push_back(4);
    }(&seen, &flag, inner));
    driver.step(5);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    flag = true;
    // The condition is looked at again in each frame, so one frame after the flag changes is
    // enough.
    driver.step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(Routines, ARoutineMayStopItselfAndItsObject) {
    int after = 0;
    host->startRoutine([](Host* h, int* a) -> Routine {
        co_await nextFrame();
        // Both calls come from inside the running routine, so its frame must stay valid up to the
        // next co_await. From there it is not resumed.
        h->gameObject().destroy();
        h->stopAllRoutines();
        co_await nextFrame();
        ++*a;
    }(host, &after));
    driver.step(4);
    EXPECT_EQ(after, 0);
}

TEST_F(Routines, TasksResumeOnTheMainThread) {
    TaskSource<int> source;
    std::thread::id resumedOn;
    int got = 0;
    host->startRoutine([](Task<int> t, int* g, std::thread::id* where) -> Routine {
        *g = co_await t;
        *where = std::this_thread::get_id();
    }(source.task(), &got, &resumedOn));
    // The worker only posts; setResult runs when the driver's step handles the posted call on the
    // main thread. Joining first makes sure that the call is queued before the step.
    std::thread worker([&] { MainThread::post([&] { source.setResult(41 + 1); }); });
    worker.join();
    driver.step(2);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(Routines, FailedTasksCarryTheirMessage) {
    auto failing = []() -> Task<std::string> {
        TaskSource<std::string> s;
        s.setError("Check your network connection");
        // The error is already set, so this throws at once and the line below is not reached. The
        // exception ends the coroutine and becomes its task's error.
        std::string v = co_await s.task();
        co_return v + " never";
    };
    auto chained = [&]() -> Task<int> {
        try {
            co_await failing();
            co_return 1;
        } catch (const TaskError& e) {
            EXPECT_STREQ(e.what(), "Check your network connection");
            co_return 2;
        }
    };
    Task<int> t = chained();
    EXPECT_TRUE(t.isCompleted()) << "tasks that complete at once need no frame";
    EXPECT_EQ(t.result(), 2);

    Task<std::string> f = failing();
    EXPECT_TRUE(f.isFaulted());
    EXPECT_EQ(f.errorMessage(), "Check your network connection");
    std::string seen;
    // The continuation gets the finished task itself and can read the error without an exception.
    f.then([&](Task<std::string>& done) { seen = done.errorMessage(); });
    driver.step();
    EXPECT_EQ(seen, "Check your network connection");

    TaskSource<> cancel;
    bool canceledSeen = false;
    host->startRoutine([](Task<> t, bool* c) -> Routine {
        // whenDone lets the routine go on whatever the outcome, so it can ask the task itself
        // about the cancellation.
        co_await t.whenDone();
        *c = t.isCanceled();
    }(cancel.task(), &canceledSeen));
    cancel.setCanceled();
    driver.step();
    EXPECT_TRUE(canceledSeen);
}

TEST_F(Routines, AStoppedRoutineIgnoresItsTaskCompletion) {
    TaskSource<int> source;
    int resumed = 0;
    RoutineHandle h = host->startRoutine([](Task<int> t, int* r) -> Routine {
        co_await t;
        ++*r;
    }(source.task(), &resumed));
    host->stopRoutine(h);
    // The task completes after its waiting routine is gone, so the wake-up has to be dropped, not
    // sent to a dead coroutine.
    source.setResult(1);
    driver.step(2);
    EXPECT_EQ(resumed, 0);
}

TEST_F(Routines, TaskCoroutinesMayWaitForTime) {
    auto delayed = []() -> Task<int> {
        // No component starts this one: calling it runs it up to the wait. Six frames make 0.12 s,
        // enough for the 0.1 s.
        co_await realSeconds(0.1);
        co_return 7;
    };
    Task<int> t = delayed();
    EXPECT_FALSE(t.isCompleted());
    driver.step(6);
    EXPECT_TRUE(t.isSucceeded());
    EXPECT_EQ(t.result(), 7);
}
