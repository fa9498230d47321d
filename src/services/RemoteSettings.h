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
    struct Key {
        const char* remote; // the backend's setting
        const char* local;  // the preference key it is kept in
        bool whole;         // a whole number (else a decimal one)
    };
    // "game_time_show_ad" → "TimeShowAds", "game_runs_before_ad" → "RunsBeforeAds".
    static const std::vector<Key>& keys();
    // Stores each known setting whose text is a number; anything else leaves its key as it was.
    static void apply(const nlohmann::json& settings);
    // Asks the backend (nothing when the cloud is off); `done(ok)` runs once the answer is applied.
    static void fetch(std::function<void(bool ok)> done = {});
};
