/*
 * Suspends coroutines and resumes them at three points of the engine loop: frame, fixed step and
 * end of frame. Awaiting the result of a wait factory hands a WaitSpec to park, which files the
 * handle in one of three lists; the run functions later resume the waiters whose counter, clock or
 * condition is satisfied. A shared RoutineRun ties a started routine to its waiters, so stopping
 * it needs no search of the lists.
 */
#include "platform/core/Routine.h"

#include "platform/base/Log.h"
#include "platform/core/Time.h"

namespace wd {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A child hands control straight to the routine awaiting it. Its error stays in the promise,
    // and Routine::await_resume rethrows it there; only a routine without a parent goes on to
    // finish its run and log.
    if (p.parent) return p.parent;
    if (p.run) {
        p.run->finished = true;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::error(std::string("routine ended by an exception: ") + e.what());
            } catch (...) {
                Log::error("routine ended by an unknown exception");
            }
        }
    }
    // Returns control to whoever called resume. The frame is still in use here, so afterResume
    // frees it later.
    return std::noop_coroutine();
}

void RoutineScheduler::start(const std::shared_ptr<RoutineRun>& run) {
    Routine::Handle h = run->top.handle();
    if (!h) {
        run->finished = true;
        return;
    }
    h.promise().run = run.get();
    resume(h, run);
}

void RoutineScheduler::park(std::coroutine_handle<> handle, WaitSpec spec, RoutineRun* run) {
    const TimeState& t = Time::state();
    std::shared_ptr<RoutineRun> shared = run ? run->shared_from_this() : nullptr;
    switch (spec.kind) {
    case WaitKind::NextFixedStep:
        spec.after = t.fixedStepCount;
        fixed_.push_back({handle, std::move(spec), std::move(shared)});
        break;
    case WaitKind::EndOfFrame:
        spec.after = t.endOfFrameCount;
        endOfFrame_.push_back({handle, std::move(spec), std::move(shared)});
        break;
    default:
        spec.after = t.frameCount;
        frame_.push_back({handle, std::move(spec), std::move(shared)});
        break;
    }
}

void RoutineScheduler::resume(std::coroutine_handle<> handle, const std::shared_ptr<RoutineRun>& run) {
    if (run && (run->stopped || run->finished)) return;
    if (run) run->running = true;
    handle.resume();
    if (run) {
        run->running = false;
        afterResume(run);
    }
}

void RoutineScheduler::afterResume(const std::shared_ptr<RoutineRun>& run) {
    if (run->stopped || run->finished) {
        run->finished = true;
        run->top = Routine(); // releases the frames now that nothing runs inside them
    }
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineRun>& run) {
    if (!run || run->stopped) return;
    run->stopped = true;
    // While the routine runs, its own frame is executing, so only the flag is set and afterResume
    // does the release.
    if (!run->running) {
        run->finished = true;
        run->top = Routine();
    }
}

bool RoutineScheduler::satisfied(const Waiter& w) const {
    const TimeState& t = Time::state();
    switch (w.spec.kind) {
    // Parked in frame 10, a waiter resumes no earlier than frame 11, even if the list runs again
    // in frame 10.
    case WaitKind::NextFrame: return t.frameCount > w.spec.after;
    case WaitKind::GameSeconds: return t.time >= w.spec.until;
    case WaitKind::RealSeconds: return t.realtime >= w.spec.until;
    case WaitKind::UnscaledSeconds: return t.unscaledTime >= w.spec.until;
    case WaitKind::Condition: return t.frameCount > w.spec.after && w.spec.condition();
    case WaitKind::NextFixedStep: return t.fixedStepCount > w.spec.after;
    case WaitKind::EndOfFrame: return t.endOfFrameCount >= w.spec.after;
    }
    return true;
}

void RoutineScheduler::runList(std::vector<Waiter>& list) {
    // Waiters parked while this list runs go to the (now empty) list and wait for its next run.
    std::vector<Waiter> current;
    current.swap(list);
    for (Waiter& w : current) {
        // stop may free the frames while their waiters are still listed, which leaves the handle
        // dangling, so the run's flags must be checked before the handle is touched.
        if (w.run && (w.run->stopped || w.run->finished)) continue;
        if (satisfied(w)) {
            resume(w.handle, w.run);
        } else {
            list.push_back(std::move(w));
        }
    }
}

void RoutineScheduler::runFrameWaits() { runList(frame_); }
void RoutineScheduler::runFixedStepWaits() { runList(fixed_); }
void RoutineScheduler::runEndOfFrameWaits() { runList(endOfFrame_); }

namespace {
// The deadline is fixed when the awaiter is made: at clock 12.0, seconds(1.5) stores 13.5, and the
// first frame run at or past 13.5 resumes it.
WaitAwaiter timed(WaitKind kind, double now, double seconds) {
    WaitAwaiter a;
    a.spec.kind = kind;
    a.spec.until = now + seconds;
    return a;
}

WaitAwaiter waitFor(WaitKind kind) {
    WaitAwaiter a;
    a.spec.kind = kind;
    return a;
}
} // namespace

WaitAwaiter nextFrame() { return waitFor(WaitKind::NextFrame); }
WaitAwaiter nextFixedStep() { return waitFor(WaitKind::NextFixedStep); }
WaitAwaiter endOfFrame() { return waitFor(WaitKind::EndOfFrame); }
WaitAwaiter seconds(double s) { return timed(WaitKind::GameSeconds, Time::time(), s); }
WaitAwaiter realSeconds(double s) { return timed(WaitKind::RealSeconds, Time::realtimeSinceStartup(), s); }
WaitAwaiter unscaledSeconds(double s) { return timed(WaitKind::UnscaledSeconds, Time::unscaledTime(), s); }

WaitAwaiter until(std::function<bool()> condition) {
    WaitAwaiter a;
    // Tested once right here, so a condition that already holds causes no suspension. This must
    // come before the move below.
    a.ready = condition();
    a.spec.kind = WaitKind::Condition;
    a.spec.condition = std::move(condition);
    return a;
}

WaitAwaiter whileTrue(std::function<bool()> condition) {
    return until([c = std::move(condition)] { return !c(); });
}

} // namespace wd
