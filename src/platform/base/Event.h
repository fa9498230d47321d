#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace wd {

// A multicast event. Listeners are added with a handle and removed by it; adding or removing
// while the event is being raised is safe (a listener removed during a raise is not called after
// its removal, one added during a raise is first called on the next raise).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle add(Listener listener) {
        Handle h = nextHandle_++;
        listeners_.push_back({h, std::move(listener)});
        return h;
    }
    void remove(Handle handle) {
        for (auto& entry : listeners_)
            if (entry.handle == handle) entry.handle = 0;
        if (raising_ == 0) compact();
    }
    void clear() {
        for (auto& entry : listeners_) entry.handle = 0;
        if (raising_ == 0) compact();
    }
    size_t size() const {
        return size_t(std::count_if(listeners_.begin(), listeners_.end(), [](auto& e) { return e.handle != 0; }));
    }
    bool empty() const { return size() == 0; }

    void operator()(Args... args) { invoke(args...); }
    void invoke(Args... args) {
        ++raising_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].handle == 0) continue;
            Listener copy = listeners_[i].listener; // the vector may grow while it runs
            copy(args...);
        }
        if (--raising_ == 0) compact();
    }

private:
    struct Entry {
        Handle handle;
        Listener listener;
    };
    void compact() {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& e) { return e.handle == 0; }),
                         listeners_.end());
    }
    std::vector<Entry> listeners_;
    Handle nextHandle_ = 1;
    int raising_ = 0;
};

} // namespace wd
