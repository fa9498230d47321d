#pragma once
#include <functional>
#include <string>

// Analytics and advertisements of the platform services bridge.
class IServicesBridge {
public:
    virtual ~IServicesBridge() = default;
    virtual void LogEvent(const std::string& name) = 0;
    // Asks for a rewarded advertisement for `feature`. False at once, with no callback ever, when
    // none is ready. Otherwise, once it closes, `onRewarded` runs when it was watched to its reward
    // (then "earn_rewarded_" + feature is logged) and `onFailed` when it was not.
    virtual bool ShowRewarded(const std::string& feature, std::function<void()> onRewarded,
                              std::function<void()> onFailed = {}) = 0;
    // Asks for an interstitial under the pacing rule; `onFail` runs at once when none is shown.
    virtual void ShowInterstitial(std::function<void()> onShowDone = {}, std::function<void()> onShowFail = {}) = 0;
};
