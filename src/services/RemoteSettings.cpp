#include "services/RemoteSettings.h"

#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/PreferenceStore.h"

#include <charconv>
#include <cmath>

const std::vector<RemoteSettings::Key>& RemoteSettings::keys() {
    static const std::vector<Key> all = {{"game_time_show_ad", "TimeShowAds", false}, {"game_runs_before_ad", "RunsBeforeAds", true}};
    return all;
}

void RemoteSettings::apply(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    for (const Key& key : keys()) {
        const auto it = settings.find(key.remote);
        if (it == settings.end() || !it->is_string()) {
            wd::Log::debug(std::string("Remote setting ") + key.remote + " not set");
            continue;
        }
        const std::string& text = it->get_ref<const std::string&>();
        const char* end = text.data() + text.size();
        bool stored = false;
        if (key.whole) {
            int value = 0;
            const auto [at, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && at == end && value >= 0) {
                wd::Prefs::setInt(key.local, value);
                stored = true;
            }
        } else {
            float value = 0;
            const auto [at, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && at == end && std::isfinite(value) && value >= 0) {
                wd::Prefs::setFloat(key.local, value);
                stored = true;
            }
        }
        wd::Log::debug(std::string(stored ? "Remote setting " : "Remote setting refused: ") + key.remote + " = " + text);
    }
}

void RemoteSettings::fetch(std::function<void(bool)> done) {
    if (!wd::Cloud::enabled()) {
        if (done) done(false);
        return;
    }
    wd::HttpRequest request = wd::Cloud::connection().request("GET", "/v1/settings");
    request.timeoutSeconds = 10;
    // Only the preference store is touched when the answer comes: nothing that a scene owns.
    wd::HttpClient::forEngine().send(std::move(request)).then([done = std::move(done)](wd::Task<wd::HttpResponse>& t) {
        bool ok = false;
        if (t.isSucceeded() && t.result().ok()) {
            const auto body = nlohmann::json::parse(t.result().body, nullptr, false);
            if (!body.is_discarded() && body.contains("settings")) {
                apply(body["settings"]);
                ok = true;
            }
        }
        if (!ok) wd::Log::debug("Remote settings not fetched; the stored ones hold");
        if (done) done(ok);
    });
}
