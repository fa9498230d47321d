#pragma once
#include "server/cloud/Caller.h"
#include "server/cloud/Database.h"

#include <nlohmann/json.hpp>

namespace wd::cloud {

// Remote settings (string values by key, read by every client, set by the admin) and the analytics
// intake (named events with small parameter maps, stored for later reading).
class SettingsService {
public:
    explicit SettingsService(Database& db, int64_t eventsPerDevice = kEventsPerDevice,
                             int64_t eventsPerAddress = kEventsPerAddress)
        : db_(db), eventsPerDevice_(eventsPerDevice), eventsPerAddress_(eventsPerAddress) {}

    nlohmann::json settings();
    // Sets each key of `patch` to its string value; a null value removes the key.
    void update(const nlohmann::json& patch);
    // Events a day from one device, and from one address (several players may share one).
    static constexpr int64_t kEventsPerDevice = 2000;
    static constexpr int64_t kEventsPerAddress = 20000;

    // Stores up to 50 events: [{"name": "level_load_007", "params": {...}}]; answers how many.
    // Refused with 429 once the sender's device or address has sent its day's quota.
    nlohmann::json recordEvents(const Caller& caller, const std::string& address, const nlohmann::json& events);

private:
    Database& db_;
    int64_t eventsPerDevice_;
    int64_t eventsPerAddress_;
};

} // namespace wd::cloud
