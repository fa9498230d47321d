#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// The backend's remote settings that the game reads, fetched once a session when the cloud is on
// and kept in the preference store under the keys the game reads them from, so the last values
// fetched (or the defaults) hold offline and through a failed fetch.
class RemoteSettings {
public:
    enum class Form { Decimal, Whole, Version };
    struct Key {
        const char* remote; // the backend's setting
        const char* local;  // the preference key it is kept in
        Form form;          // what its text must be to be kept
    };
    // "game_time_show_ad" → "TimeShowAds", "game_runs_before_ad" → "RunsBeforeAds",
    // "newest_version" → "NewestVersion" (a version text), "rate_game_earn_coin" → "RateGameEarnCoin".
    static const std::vector<Key>& keys();
    // Stores each known setting whose text has its form; anything else leaves its key as it was.
    // Every setting's text is kept too, for `value`.
    static void apply(const nlohmann::json& settings);
    // The last fetched text of any setting ("trial_ending_level", say); empty when never fetched.
    static std::string value(const std::string& remote);
    static constexpr const char* kFetchedKey = "RemoteSettingsFetched";
    // Asks the backend (nothing when the cloud is off); `done(ok)` runs once the answer is applied.
    static void fetch(std::function<void(bool ok)> done = {});
};
