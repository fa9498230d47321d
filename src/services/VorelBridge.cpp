#include "services/VorelBridge.h"

#include "common/Hook.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"
#include "services/HouseAds.h"
#include "services/RemoteSettings.h"

VorelBridge* VorelBridge::ensure() {
    if (VorelBridge* live = Instance()) return live;
    wd::GameObject* object = wd::GameObject::create("VorelBridge");
    object->addComponent<HouseAds>();
    return object->addComponent<VorelBridge>();
}

void VorelBridge::onAwake() {
    ads_ = getComponent<HouseAds>();
    if (!ads_) ads_ = gameObject().addComponent<HouseAds>();
    Hook<IServicesBridge>::set(this);
    RemoteSettings::fetch(); // the pacing of this session's ads, among others
}

void VorelBridge::onDestroy() {
    Hook<IServicesBridge>::clear(this);
    GameSingleton<VorelBridge>::onDestroy();
}

float VorelBridge::TimeShowAds() { return wd::Prefs::getFloat("TimeShowAds", 180); }
int VorelBridge::RunsBeforeAds() { return wd::Prefs::getInt("RunsBeforeAds", 3); }

void VorelBridge::LogEvent(const std::string& name) { wd::Log::debug("log_game_event: " + name); }

bool VorelBridge::ShowRewarded(const std::string& feature, std::function<void()> onRewarded, std::function<void()> onFailed) {
    if (!ads_ || !ads_->isReady(HouseAds::Kind::Rewarded)) return false;
    const bool counted = bool(onRewarded);
    return ads_->show(HouseAds::Kind::Rewarded, [this, feature, counted, onRewarded = std::move(onRewarded),
                                                 onFailed = std::move(onFailed)](bool rewarded) {
        // The continuation runs in the frame after the ad closed, never inside the ad's own click.
        wd::MainThread::post([this, feature, counted, rewarded, onRewarded, onFailed] {
            if (rewarded) {
                wd::Log::debug("RewardDone");
                if (onRewarded) onRewarded();
                LogEvent("earn_rewarded_" + feature);
                if (counted) LogEvent("ad_impression_custom_rewarded");
            } else if (onFailed) {
                onFailed();
            }
        });
    });
}

void VorelBridge::ShowInterstitial(std::function<void()> onShowDone, std::function<void()> onShowFail) {
    const double now = wd::Time::unscaledTime();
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
            lastTimeShowAd = wd::Time::unscaledTime();
            if (onShowDone) {
                onShowDone();
                LogEvent("ad_impression_custom_interstitial");
            }
        });
    });
    wd::Log::debug("Show Inter Done!");
}
