/*
 * Reads and writes the string settings and takes in batches of analytics events, through one
 * database. Both writing methods check their whole JSON input first and throw an ApiError at the
 * first bad entry, then open a transaction, so a refused input has changed nothing. Event batches
 * are also counted against daily tallies, in the same transaction that stores their rows.
 */
#include "server/cloud/SettingsService.h"

#include "server/cloud/DailyTally.h"
#include "server/cloud/DocumentPath.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/QuotaError.h"

namespace wd::cloud {

using nlohmann::json;

json SettingsService::settings() {
    // Begins as an empty object, so an empty table answers {"settings": {}} rather than a null.
    json out = json::object();
    db_.withConnection([&](SqlConnection& c) {
        for (auto& row : c.query("SELECT key, value FROM settings ORDER BY key")) out[*row[0]] = *row[1];
    });
    return json{{"settings", out}};
}

void SettingsService::update(const json& patch) {
    if (!patch.is_object() || patch.size() > 200) throw ApiError(400, "Settings must be an object");
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it.key().empty() || it.key().size() > 128 || !isCleanText(it.key(), true)) throw ApiError(400, "Invalid key");
        // Null passes here because it asks for the key's removal further down.
        if (!it->is_null() && !it->is_string()) throw ApiError(400, "Setting values are strings");
        // The type is tested before get_ref, which throws on a value that is not a string. The
        // limit counts bytes, not characters.
        if (it->is_string() && it->get_ref<const std::string&>().size() > 8192) throw ApiError(413, "Value too long");
        if (it->is_string() && !isCleanText(it->get_ref<const std::string&>(), false))
            throw ApiError(400, "Setting values must not contain U+0000");
    }
    db_.transaction([&](SqlConnection& c) {
        for (auto it = patch.begin(); it != patch.end(); ++it) {
            if (it->is_null()) c.query("DELETE FROM settings WHERE key = ?", {it.key()});
            else
                c.query("INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = "
                        "excluded.value",
                        {it.key(), it->get<std::string>()});
        }
    });
}

json SettingsService::recordEvents(const Caller& caller, const std::string& address, const json& events) {
    if (!events.is_array() || events.size() > 50) throw ApiError(400, "Events must be a list of at most 50");
    for (const auto& e : events) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) throw ApiError(400, "An event needs a name");
        const auto& name = e["name"].get_ref<const std::string&>();
        if (name.empty() || name.size() > 100) throw ApiError(400, "Invalid event name");
        // "level_load_007" passes; "level-load" is refused for its hyphen.
        for (char ch : name)
            if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'))
                throw ApiError(400, "Invalid event name");
        // Missing parameters count as an empty object, but an explicit null is not an object and
        // is refused. The limit applies to the serialised text, the same form that is stored
        // below.
        json params = e.value("params", json::object());
        if (!params.is_object() || params.dump().size() > 2048) throw ApiError(400, "Event parameters too large");
    }
    if (events.empty()) return json{{"accepted", 0}};
    db_.transaction([&](SqlConnection& c) {
        // Read once for the batch, so the tally day, the seconds left and every row's received_at
        // agree.
        int64_t now = nowMicros();
        int64_t day = DailyTally::day(now);
        int64_t count = int64_t(events.size());
        // Clearing out old days rides along with roughly one batch in 64, which spares the others
        // the extra work.
        if (now % 64 == 0) DailyTally::forgetOldDays(c, day);
        // The batch is counted before it is compared, and passes or fails whole: with 1990 events
        // counted and a quota of 2000, a batch of 10 fits exactly and a batch of 20 is refused. A
        // caller without a user id skips this tally and meets the address quota alone.
        if (caller.userId && DailyTally::add(c, "d:" + *caller.userId, day, count) > eventsPerDevice_)
            throw QuotaError(429, "analyticsEventsPerDevicePerDay", eventsPerDevice_, DailyTally::secondsLeftInDay(now),
                             "This device has sent its " + std::to_string(eventsPerDevice_) + " analytics events for today");
        if (DailyTally::add(c, "a:" + address, day, count) > eventsPerAddress_)
            throw QuotaError(429, "analyticsEventsPerAddressPerDay", eventsPerAddress_, DailyTally::secondsLeftInDay(now),
                             "This address has sent its " + std::to_string(eventsPerAddress_) + " analytics events for today");
        for (const auto& e : events)
            c.query("INSERT INTO analytics (received_at, user_id, name, params) VALUES (?, ?, ?, ?)",
                    {now, caller.userId ? SqlValue(*caller.userId) : SqlValue(nullptr), e["name"].get<std::string>(),
                     e.value("params", json::object()).dump()});
    });
    return json{{"accepted", events.size()}};
}

} // namespace wd::cloud
