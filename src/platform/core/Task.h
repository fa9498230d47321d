#pragma once
#include "platform/core/MainThread.h"
#include "platform/core/Routine.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace wd {

// Thrown by `co_await task` when the task failed or was cancelled.
class TaskError : public std::runtime_error {
public:
    explicit TaskError(const std::string& message, bool canceled = false) : std::runtime_error(message), canceled_(canceled) {}
    bool canceled() const { return canceled_; }

private:
    bool canceled_;
};

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

template <class T>
struct TaskValue {
    std::optional<T> value;
};
template <>
struct TaskValue<void> {};

template <class T>
struct TaskState : TaskValue<T> {
    TaskStatus status = TaskStatus::Pending;
    std::string error;
    std::vector<std::function<void()>> continuations;

    void finish(TaskStatus s) {
        if (status != TaskStatus::Pending) return;
        status = s;
        // Continuations always run from the main-thread queue, never inside the completer's stack.
        auto waiting = std::move(continuations);
        continuations.clear();
        for (auto& c : waiting) MainThread::post(std::move(c));
    }
};

} // namespace detail

template <class T = void>
class Task;

// The producing side of a task: whoever finishes the work completes it.
template <class T = void>
class TaskSource {
public:
    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> task() const;
    template <class U = T>
    requires(!std::is_void_v<U>) void setResult(U value) {
        if (state_->status != TaskStatus::Pending) return;
        state_->value = std::move(value);
        state_->finish(TaskStatus::Succeeded);
    }
    void setResult() requires std::is_void_v<T> { state_->finish(TaskStatus::Succeeded); }
    void setError(std::string message) {
        if (state_->status != TaskStatus::Pending) return;
        state_->error = std::move(message);
        state_->finish(TaskStatus::Faulted);
    }
    void setCanceled() {
        if (state_->status != TaskStatus::Pending) return;
        state_->error = "canceled";
        state_->finish(TaskStatus::Canceled);
    }
    bool isCompleted() const { return state_->status != TaskStatus::Pending; }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T, class Derived>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    RoutineRun* run = nullptr; // tasks belong to no component: nothing stops them
    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        try {
            throw;
        } catch (const TaskError& e) {
            state->error = e.what();
            state->finish(e.canceled() ? TaskStatus::Canceled : TaskStatus::Faulted);
        } catch (const std::exception& e) {
            state->error = e.what();
            state->finish(TaskStatus::Faulted);
        } catch (...) {
            state->error = "unknown error";
            state->finish(TaskStatus::Faulted);
        }
    }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T, TaskPromise<T>> {
    void return_value(T value) {
        this->state->value = std::move(value);
        this->state->finish(TaskStatus::Succeeded);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void, TaskPromise<void>> {
    void return_void() { this->state->finish(TaskStatus::Succeeded); }
};

template <class T>
struct TaskAwaiterBase {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return state->status != TaskStatus::Pending; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        std::shared_ptr<RoutineRun> run;
        if constexpr (requires(P & p) { p.run; }) {
            if (h.promise().run) run = h.promise().run->shared_from_this();
        }
        state->continuations.push_back([h, run] { routineScheduler().resume(h, run); });
    }
};

} // namespace detail

// An asynchronous result that is completed on (or brought back to) the main thread. Copies share
// one result. A function returning Task<T> may be a coroutine: it starts at once and completes
// with its co_return value, or fails with the message of the exception that escapes it.
template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    template <class U = T>
    requires(!std::is_void_v<U>) static Task fromResult(U value) {
        TaskSource<T> s;
        s.setResult(std::move(value));
        return s.task();
    }
    static Task fromError(std::string message) {
        TaskSource<T> s;
        s.setError(std::move(message));
        return s.task();
    }

    bool valid() const { return bool(state_); }
    TaskStatus status() const { return state_->status; }
    bool isCompleted() const { return state_->status != TaskStatus::Pending; }
    bool isSucceeded() const { return state_->status == TaskStatus::Succeeded; }
    bool isFaulted() const { return state_->status == TaskStatus::Faulted; }
    bool isCanceled() const { return state_->status == TaskStatus::Canceled; }
    const std::string& errorMessage() const { return state_->error; }

    template <class U = T>
    requires(!std::is_void_v<U>) U& result() const {
        if (!isSucceeded()) throw TaskError(isCompleted() ? state_->error : "task not completed", isCanceled());
        return *state_->value;
    }

    // Runs `fn` on the main thread once the task is complete (on the next drain if it already is).
    void then(std::function<void(Task&)> fn) const {
        auto self = *this;
        auto run = [self, fn = std::move(fn)]() mutable { fn(self); };
        if (isCompleted()) MainThread::post(std::move(run));
        else state_->continuations.push_back(std::move(run));
    }

    // co_await task: the value, or TaskError when it failed or was cancelled.
    auto operator co_await() const {
        struct Awaiter : detail::TaskAwaiterBase<T> {
            T await_resume() const {
                if (this->state->status != TaskStatus::Succeeded)
                    throw TaskError(this->state->error, this->state->status == TaskStatus::Canceled);
                if constexpr (!std::is_void_v<T>) return *this->state->value;
            }
        };
        return Awaiter{{state_}};
    }

    // co_await task.whenDone(): waits for completion and never throws.
    auto whenDone() const {
        struct Awaiter : detail::TaskAwaiterBase<T> {
            void await_resume() const noexcept {}
        };
        return Awaiter{{state_}};
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> TaskSource<T>::task() const {
    return Task<T>(state_);
}

template <class T, class Derived>
Task<T> detail::TaskPromiseBase<T, Derived>::get_return_object() {
    return Task<T>(state);
}

} // namespace wd
