/*
 * Joins the game to advertisements, analytics and remote settings through one component, reached
 * by its instance or by Hook<IServicesBridge>. ensure() builds the object, and onAwake registers
 * the hook, opens the analytics queue on disk and starts the settings fetch. LogEvent pushes into
 * that queue and update() pumps it. Both ad calls check HouseAds for readiness and hand their
 * continuation to the main thread once the ad has closed.
 */
#include "services/VorelBridge.h"

#include "common/Hook.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"
#include "services/AnalyticsQueue.h"
#include "services/AppVersion.h"
#include "services/HouseAds.h"
#include "services/RemoteSettings.h"
#include "services/UpdateGameController.h"

// HouseAds goes on before the bridge, so that onAwake finds it instead of adding one. A second
// call returns the live bridge and creates nothing.
VorelBridge* VorelBridge::ensure() {
    if (VorelBridge* live = Instance()) return live;
    wd::GameObject* object = wd::GameObject::create("VorelBridge");
    object->addComponent<HouseAds>();
    object->addComponent<UpdateGameController>();
    return object->addComponent<VorelBridge>();
}

void VorelBridge::onAwake() {
    ads_ = getComponent<HouseAds>();
    if (!ads_) ads_ = gameObject().addComponent<HouseAds>();
    Hook<IServicesBridge>::set(this);
    // With no data folder, or when the queue cannot be opened, analytics_ stays null: LogEvent
    // then only writes to the log and update() has nothing to pump.
    if (!wd::DataFolder::path().empty()) {
        std::string error;
        analytics_ = AnalyticsQueue::open(wd::DataFolder::path() + "/analytics-queue.sqlite", &error);
        if (!analytics_) wd::Log::warning("Analytics events are not kept: " + error);
    }
    RemoteSettings::fetch(); // the pacing of this session's ads, among others
}

// Defined here because the header only forward-declares AnalyticsQueue, and unique_ptr needs the
// complete type to delete it.
VorelBridge::~VorelBridge() = default;

void VorelBridge::useAnalyticsQueue(std::unique_ptr<AnalyticsQueue> queue) { analytics_ = std::move(queue); }

void VorelBridge::update() {
    if (analytics_) analytics_->pump(wd::Time::unscaledTime());
}

void VorelBridge::onDestroy() {
    Hook<IServicesBridge>::clear(this);
    GameSingleton<VorelBridge>::onDestroy();
}

float VorelBridge::TimeShowAds() { return wd::Prefs::getFloat("TimeShowAds", 180); }
int VorelBridge::RunsBeforeAds() { return wd::Prefs::getInt("RunsBeforeAds", 3); }

void VorelBridge::LogEvent(const std::string& name) {
    wd::Log::debug("log_game_event: " + name);
    if (analytics_) analytics_->push(name);
}

std::string VorelBridge::GetData(const std::string& key) { return RemoteSettings::value(key); }

std::string VorelBridge::NewestVersion() {
    const std::string stored = wd::Prefs::getString("NewestVersion", AppVersion::current());
    // Stored text that is no version gives way to this build's own, so CheckForUpdate() then
    // compares the build with itself.
    return AppVersion::isVersion(stored) ? stored : AppVersion::current();
}

// Versions that cannot be compared give 0 here, which reads as up to date.
bool VorelBridge::CheckForUpdate() { return AppVersion::compare(AppVersion::current(), NewestVersion()).value_or(0) < 0; }

// Returns false without calling either callback when no ad is ready, so the caller has to handle
// that case itself.
bool VorelBridge::ShowRewarded(const std::string& feature, std::function<void()> onRewarded, std::function<void()> onFailed) {
    if (!ads_ || !ads_->isReady(HouseAds::Kind::Rewarded)) return false;
    const bool counted = bool(onRewarded);
    // The bridge may be gone by the time the continuation runs (the game closing as the ad ends):
    // the reward is still given, only its analytics lines go with the bridge.
    return ads_->show(HouseAds::Kind::Rewarded,
                      [self = wd::Ref<VorelBridge>(this), feature, counted, onRewarded = std::move(onRewarded),
                       onFailed = std::move(onFailed)](bool rewarded) {
                          // The continuation runs in the frame after the ad closed, never inside the ad's own click.
                          wd::MainThread::post([self, feature, counted, rewarded, onRewarded, onFailed] {
                              if (rewarded) {
                                  wd::Log::debug("RewardDone");
                                  if (onRewarded) onRewarded();
                                  if (VorelBridge* bridge = self.get()) {
                                      bridge->LogEvent("earn_rewarded_" + feature);
                                      if (counted) bridge->LogEvent("ad_impression_custom_rewarded");
                                  }
                              } else if (onFailed) {
                                  onFailed();
                              }
                          });
                      });
}

void VorelBridge::ShowInterstitial(std::function<void()> onShowDone, std::function<void()> onShowFail) {
    const double now = wd::Time::unscaledTime();
    // Refused calls count too. With the default of 3, calls one to three fail and the fourth is
    // the first that can pass; it must also come at least 180 seconds after lastTimeShowAd, which
    // starts at 0.
    ++interstitialsAsked;
    if (interstitialsAsked <= RunsBeforeAds() || now - lastTimeShowAd < TimeShowAds()) {
        if (onShowFail) onShowFail();
        wd::Log::debug("Show Inter Fail: Not this Time!");
        return;
    }
    if (!ads_ || !ads_->isReady(HouseAds::Kind::Interstitial)) {
        if (onShowFail) onShowFail();
        wd::Log::debug("Show Inter Fail: Not Loaded!");
        return;
    }
    ads_->show(HouseAds::Kind::Interstitial, [this, onShowDone = std::move(onShowDone)](bool) {
        wd::MainThread::post([this, onShowDone] {
            // The pause is counted from here, after the ad has closed, so a long ad does not use
            // it up.
            lastTimeShowAd = wd::Time::unscaledTime();
            if (onShowDone) {
                onShowDone();
                LogEvent("ad_impression_custom_interstitial");
            }
        });
    });
    wd::Log::debug("Show Inter Done!");
}
