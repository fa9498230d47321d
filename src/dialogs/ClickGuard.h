#pragma once
#include <unordered_map>

// Debounces buttons: a button accepts a click only if it accepted none within the last `delay`
// seconds of real time.
class ClickGuard {
public:
    bool CanClick(const void* button, float delay);
    void Clear() { lastAccepted_.clear(); }

private:
    std::unordered_map<const void*, double> lastAccepted_;
};
