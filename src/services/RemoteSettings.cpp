/*
 * Fetches settings as JSON and keeps them in the preference store in two ways: apply writes all
 * the string values as one JSON text, which value reads back by remote name, and copies the
 * settings listed in keys to typed preferences of their own. fetch hands an arriving answer to
 * apply. The methods are static and the state lives in the store, so a late answer needs no object
 * to be alive.
 */
#include "services/RemoteSettings.h"

#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/PreferenceStore.h"
#include "services/AppVersion.h"

#include <charconv>
#include <cmath>

const std::vector<RemoteSettings::Key>& RemoteSettings::keys() {
    static const std::vector<Key> all = {{"game_time_show_ad", "TimeShowAds", Form::Decimal},
                                         {"game_runs_before_ad", "RunsBeforeAds", Form::Whole},
                                         {"newest_version", "NewestVersion", Form::Version},
                                         {"rate_game_earn_coin", "RateGameEarnCoin", Form::Whole}};
    return all;
}

void RemoteSettings::apply(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    nlohmann::json texts = nlohmann::json::object();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (it->is_string()) texts[it.key()] = *it;
    // This replaces the whole earlier set, so a setting absent from the new answer reads as empty
    // through value, while its typed preference keeps what it last held.
    wd::Prefs::setString(kFetchedKey, texts.dump());
    for (const Key& key : keys()) {
        const auto it = settings.find(key.remote);
        if (it == settings.end() || !it->is_string()) {
            wd::Log::debug(std::string("Remote setting ") + key.remote + " not set");
            continue;
        }
        const std::string& text = it->get_ref<const std::string&>();
        const char* end = text.data() + text.size();
        bool stored = false;
        if (key.form == Form::Version) {
            if (AppVersion::isVersion(text)) {
                wd::Prefs::setString(key.local, text);
                stored = true;
            }
        } else if (key.form == Form::Whole) {
            int value = 0;
            const auto [at, error] = std::from_chars(text.data(), end, value);
            // `at == end` turns away trailing text: "12" is stored, "12 " and "12.5" are not. A
            // number too large for int comes back as an error.
            if (error == std::errc() && at == end && value >= 0) {
                wd::Prefs::setInt(key.local, value);
                stored = true;
            }
        } else {
            float value = 0;
            const auto [at, error] = std::from_chars(text.data(), end, value);
            // from_chars also reads "inf" and "nan" into a float, so the finite check is needed
            // besides the full match.
            if (error == std::errc() && at == end && std::isfinite(value) && value >= 0) {
                wd::Prefs::setFloat(key.local, value);
                stored = true;
            }
        }
        wd::Log::debug(std::string(stored ? "Remote setting " : "Remote setting refused: ") + key.remote + " = " + text);
    }
}

std::string RemoteSettings::value(const std::string& remote) {
    // With exceptions off, a damaged text parses to a discarded value, which is not an object, so
    // the result is empty rather than a throw.
    const auto texts = nlohmann::json::parse(wd::Prefs::getString(kFetchedKey, "{}"), nullptr, false);
    if (!texts.is_object()) return {};
    const auto it = texts.find(remote);
    return it != texts.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void RemoteSettings::fetch(std::function<void(bool)> done) {
    if (!wd::Cloud::enabled()) {
        // Without the cloud the callback runs before fetch returns, so callers must be ready for
        // it at once.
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
