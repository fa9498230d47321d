#pragma once
#include <functional>

namespace wd {

// The queue of work for the main thread. Other threads (and completions that must not run inside
// the caller's stack) post here; the engine drains it once a frame, before Update.
class MainThread {
public:
    static void post(std::function<void()> work); // safe from any thread
    // Runs everything posted so far, and what that work posts in turn, until the queue is empty.
    // Returns the number of items run.
    static size_t drain();
    static size_t pending();
    // Marks the calling thread as the main thread (the engine does this when it is created).
    static void adoptCurrentThread();
    static bool isMainThread();
};

} // namespace wd
