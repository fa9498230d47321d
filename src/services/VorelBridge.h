#pragma once
#include "common/Singleton.h"
#include "core/IServicesBridge.h"

#include <functional>
#include <memory>
#include <string>

class AnalyticsQueue;
class HouseAds;

// The one object through which the game reaches its outside services: analytics events (kept on
// disk until the backend took them), the remote settings, the update check and the
// rewarded and interstitial advertisements (played by HouseAds, our stand-in network), with the
// interstitial pacing: none in the first runs of a session and at most one in a few minutes. It lives from the first scene to the
// end of the process and is the IServicesBridge provider.
class VorelBridge : public GameSingleton<VorelBridge>, public IServicesBridge {
public:
    static VorelBridge* instance() { return Instance(); }
    // The bridge and its ad player on a long-lived object (once).
    static VorelBridge* ensure();

    // Logs "log_game_event: " + name and queues the event for the backend's analytics intake.
    void LogEvent(const std::string& name) override;
    bool ShowRewarded(const std::string& feature, std::function<void()> onRewarded, std::function<void()> onFailed = {}) override;
    void ShowInterstitial(std::function<void()> onShowDone = {}, std::function<void()> onShowFail = {}) override;

    // Minimum unscaled seconds between the end of one interstitial and the next ("TimeShowAds",
    // set from the remote setting "game_time_show_ad"); three minutes unless told otherwise.
    static float TimeShowAds();
    // The runs of each session that end with no interstitial ("RunsBeforeAds", set from the
    // remote setting "game_runs_before_ad"): a new player plays a few before the first one.
    static int RunsBeforeAds();
    // The remote setting's last fetched text (empty when never fetched).
    static std::string GetData(const std::string& key);
    // The newest released version ("NewestVersion", from the remote setting "newest_version");
    // this build's own until told otherwise.
    static std::string NewestVersion();
    // This build is older than the newest released one.
    static bool CheckForUpdate();
    HouseAds* ads() const { return ads_; }
    // The events waiting for the intake (null when the data folder has no room for them).
    AnalyticsQueue* analytics() const { return analytics_.get(); }
    void useAnalyticsQueue(std::unique_ptr<AnalyticsQueue> queue);
    double lastTimeShowAd = 0;
    int interstitialsAsked = 0; // this session's

    void update() override;
    void onDestroy() override;
    ~VorelBridge() override;

protected:
    void onAwake() override;

private:
    HouseAds* ads_ = nullptr;
    std::unique_ptr<AnalyticsQueue> analytics_;
};
