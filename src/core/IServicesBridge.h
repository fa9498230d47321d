#pragma once
#include <functional>
#include <string>

// Analytics and advertisements of the platform services bridge.
class IServicesBridge {
public:
    virtual ~IServicesBridge() = default;
    virtual void LogEvent(const std::string& name) = 0;
    // Shows a rewarded advertisement; `onRewarded` runs only when it was watched to its reward.
    virtual void ShowRewarded(const std::string& feature, std::function<void()> onRewarded) = 0;
    virtual void RequestInterstitial() = 0;
};
