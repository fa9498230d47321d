#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace wd {

class Component;
struct RoutineRun;

// A cooperative routine: a C++20 coroutine that the engine resumes on the main thread. A function
// returning Routine starts only when handed to Component::startRoutine (or awaited by another
// routine, which then waits for it to finish).
class Routine {
public:
    struct promise_type {
        RoutineRun* run = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it as a child: the awaiting routine continues when it finishes.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        handle_.promise().parent = awaiting;
        if constexpr (requires(P & p) { p.run; }) handle_.promise().run = awaiting.promise().run;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

using RoutineHandle = uint64_t;

// One started routine. Shared between its owner and the scheduler so that a stop is seen by both.
struct RoutineRun : std::enable_shared_from_this<RoutineRun> {
    RoutineHandle id = 0;
    Routine top;
    Component* owner = nullptr;
    bool stopped = false;
    bool finished = false;
    bool running = false;
};

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, UnscaledSeconds, Condition, NextFixedStep, EndOfFrame };

// What a suspended coroutine waits for.
struct WaitSpec {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;   // for the timed kinds: the clock value to reach
    uint64_t after = 0; // for NextFrame / NextFixedStep / EndOfFrame: the counter value at parking
    std::function<bool()> condition;
};

// Keeps the suspended coroutines and resumes them at their points of the frame.
class RoutineScheduler {
public:
    // Runs a freshly started routine up to its first wait.
    void start(const std::shared_ptr<RoutineRun>& run);
    // Parks a suspended coroutine; `run` is null for coroutines that belong to no component (tasks).
    void park(std::coroutine_handle<> handle, WaitSpec spec, RoutineRun* run);
    // Resumes a coroutine right now (used by task completions), unless its routine was stopped.
    void resume(std::coroutine_handle<> handle, const std::shared_ptr<RoutineRun>& run);
    // Stops a routine: it never resumes again; its frames are released once it is not running.
    void stop(const std::shared_ptr<RoutineRun>& run);

    void runFrameWaits();
    void runFixedStepWaits();
    void runEndOfFrameWaits();

    size_t waitingCount() const { return frame_.size() + fixed_.size() + endOfFrame_.size(); }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        WaitSpec spec;
        std::shared_ptr<RoutineRun> run;
    };
    bool satisfied(const Waiter& w) const;
    void runList(std::vector<Waiter>& list);
    void afterResume(const std::shared_ptr<RoutineRun>& run);

    std::vector<Waiter> frame_;
    std::vector<Waiter> fixed_;
    std::vector<Waiter> endOfFrame_;
};

RoutineScheduler& routineScheduler(); // the current engine's

// ---- What a routine (or a task coroutine) can wait for ----

struct WaitAwaiter {
    WaitSpec spec;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        RoutineRun* run = nullptr;
        if constexpr (requires(P & p) { p.run; }) run = h.promise().run;
        routineScheduler().park(h, std::move(spec), run);
    }
    void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
WaitAwaiter nextFixedStep();
WaitAwaiter endOfFrame();
WaitAwaiter seconds(double gameSeconds);     // scales with the time scale; never ends at scale 0
WaitAwaiter realSeconds(double seconds);     // wall-clock time of the frame loop
WaitAwaiter unscaledSeconds(double seconds); // unscaled frame time
WaitAwaiter until(std::function<bool()> condition);
WaitAwaiter whileTrue(std::function<bool()> condition);

} // namespace wd
