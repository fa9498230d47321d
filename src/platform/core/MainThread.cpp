/*
 * Passes work between threads through one process-wide, mutex-guarded queue, which drain empties
 * in posting order on the thread that calls it.
 */
#include "platform/core/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>

namespace wd {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    // Starts as whichever thread touches the queue first, until adoptCurrentThread overwrites it.
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& queue() {
    static Queue* q = new Queue(); // outlives static destructors of other threads' users
    return *q;
}

} // namespace

void MainThread::post(std::function<void()> work) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(work));
}

size_t MainThread::drain() {
    Queue& q = queue();
    size_t count = 0;
    for (;;) {
        // The item is moved out under the lock but run after it is released, since work that calls
        // post or pending would otherwise lock the same non-recursive mutex again.
        std::function<void()> work;
        {
            std::lock_guard lock(q.mutex);
            if (q.items.empty()) return count;
            work = std::move(q.items.front());
            q.items.pop_front();
        }
        work();
        ++count;
    }
}

size_t MainThread::pending() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThread::adoptCurrentThread() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.mainThread = std::this_thread::get_id();
}

bool MainThread::isMainThread() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.mainThread == std::this_thread::get_id();
}

} // namespace wd
