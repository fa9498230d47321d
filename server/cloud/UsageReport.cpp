/*
 * Builds the operator's usage report as JSON and lays it out as text. The build method reads both
 * lists in one transaction: devices from the files table joined in memory with today's tallies,
 * and addresses from two sets of tallies. The helpers gather rows in maps ordered by key and then
 * sort them stably, so equal amounts come out in key order. The text method relies on the field
 * names that build writes.
 */
#include "server/cloud/UsageReport.h"

#include "server/cloud/DailyTally.h"
#include "server/cloud/DocumentService.h"
#include "server/cloud/StorageQuota.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace wd::cloud {

using nlohmann::json;

namespace {
// Today's tallies whose key starts with `prefix`, by what follows it.
std::map<std::string, int64_t> tallies(SqlConnection& c, const std::string& prefix, int64_t day) {
    std::map<std::string, int64_t> out;
    // Compares the start of the key exactly, so no character of the prefix acts as a wildcard. For
    // "stored:d:", 9 characters long, the key "stored:d:abc" is returned as "abc". The length is
    // in bytes while substr counts characters, which agree for an ASCII prefix.
    for (auto& row : c.query("SELECT key, amount FROM daily_tallies WHERE day = ? AND substr(key, 1, ?) = ?",
                             {day, int64_t(prefix.size()), prefix}))
        out[row[0]->substr(prefix.size())] = toInt(row[1]);
    return out;
}
} // namespace

namespace {
// One device's figures, put together from the files table and from today's tally; a part without
// data stays 0.
struct DeviceUse {
    int64_t files = 0, bytesHeld = 0, storedToday = 0;
};

// The devices holding the most bytes and those that stored the most today (their files deleted
// or released since, perhaps), the `limit` largest by the larger of the two.
json devicesByUse(SqlConnection& c, int64_t limit, int64_t today) {
    // Candidates come from two lists, the largest holders and the largest storers of today. A
    // device that ranks high by the larger of its two figures ranks at least as high by that
    // figure alone, so cutting both lists at `limit` loses none that belongs in the result, ties
    // aside.
    std::map<std::string, DeviceUse> use;
    for (auto& row : c.query("SELECT owner, COUNT(*), SUM(size) FROM files GROUP BY owner "
                             "ORDER BY SUM(size) DESC, owner LIMIT ?",
                             {limit}))
        use[*row[0]] = DeviceUse{toInt(row[1]), toInt(row[2]), 0};
    auto stored = tallies(c, StorageQuota::storedKey(""), today);
    std::vector<std::pair<std::string, int64_t>> storers(stored.begin(), stored.end());
    std::stable_sort(storers.begin(), storers.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (int64_t(storers.size()) > limit) storers.resize(size_t(limit));
    for (auto& [user, bytes] : storers) {
        if (!use.count(user)) {
            // A storer outside the top holders needs its own lookup. It may hold no files any
            // more, which the COALESCE turns into 0 bytes.
            auto held = c.query("SELECT COUNT(*), COALESCE(SUM(size), 0) FROM files WHERE owner = ?", {user});
            use[user] = DeviceUse{toInt(held[0][0]), toInt(held[0][1]), 0};
        }
    }
    // Looks in the full tally rather than the shortened list, so a large holder that stored a
    // little today still shows that amount.
    for (auto& [user, u] : use)
        if (auto it = stored.find(user); it != stored.end()) u.storedToday = it->second;
    std::vector<std::pair<std::string, DeviceUse>> rows(use.begin(), use.end());
    // A device holding 5 MiB that stored 9 MiB today ranks as 9. The union can hold twice `limit`
    // devices, hence the second cut below.
    auto size = [](const DeviceUse& u) { return std::max(u.bytesHeld, u.storedToday); };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return size(a.second) > size(b.second); });
    if (int64_t(rows.size()) > limit) rows.resize(size_t(limit));
    json devices = json::array();
    for (auto& [user, u] : rows)
        devices.push_back({{"user", user}, {"files", u.files}, {"bytesHeld", u.bytesHeld}, {"storedToday", u.storedToday}});
    return devices;
}

// The addresses that stored the most today, with their sign-ups (or that signed up the most).
json addressesByUse(SqlConnection& c, int64_t limit, int64_t today) {
    // Bytes stored first, sign-ups second; an address found in one tally alone keeps 0 for the
    // other.
    std::map<std::string, std::pair<int64_t, int64_t>> both;
    for (auto& [address, bytes] : tallies(c, StorageQuota::storedByAddressKey(""), today)) both[address].first = bytes;
    for (auto& [address, count] : tallies(c, DocumentService::signupKey(""), today)) both[address].second = count;
    std::vector<std::pair<std::string, std::pair<int64_t, int64_t>>> rows(both.begin(), both.end());
    // Pairs compare by bytes and then by sign-ups: (300, 0) comes before (0, 9), which comes
    // before (0, 2).
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (int64_t(rows.size()) > limit) rows.resize(size_t(limit));
    json addresses = json::array();
    for (auto& [address, use] : rows)
        addresses.push_back({{"address", address}, {"storedToday", use.first}, {"signupsToday", use.second}});
    return addresses;
}
} // namespace

json UsageReport::build(Database& db, int64_t limit, int64_t now) {
    // A limit of 0 becomes 1 and 5000 becomes 1000, without an error.
    limit = std::clamp<int64_t>(limit, 1, kMaxLimit);
    int64_t today = DailyTally::day(now);
    json devices, addresses;
    db.transaction(
        [&](SqlConnection& c) {
            devices = devicesByUse(c, limit, today);
            addresses = addressesByUse(c, limit, today);
        },
        false);
    return json{{"day", DailyTally::calendarDay(today)}, {"devices", devices}, {"addresses", addresses}};
}

std::string UsageReport::text(const json& report) {
    std::string out = "Usage on " + report["day"].get<std::string>() + " (UTC)\n\nDevices by bytes held or stored today:\n";
    char line[256];
    // The column widths here and in the row format below must change together, or the headings no
    // longer stand over their numbers.
    snprintf(line, sizeof line, "  %-36s %7s %14s %14s\n", "user", "files", "bytes held", "stored today");
    out += line;
    for (const auto& d : report["devices"]) {
        // The casts match %lld, since int64_t is plain long on some platforms.
        snprintf(line, sizeof line, "  %-36s %7lld %14lld %14lld\n", d["user"].get<std::string>().c_str(),
                 (long long)d["files"].get<int64_t>(), (long long)d["bytesHeld"].get<int64_t>(),
                 (long long)d["storedToday"].get<int64_t>());
        out += line;
    }
    out += "\nAddresses by bytes stored today:\n";
    snprintf(line, sizeof line, "  %-39s %14s %8s\n", "address", "stored today", "sign-ups");
    out += line;
    for (const auto& a : report["addresses"]) {
        snprintf(line, sizeof line, "  %-39s %14lld %8lld\n", a["address"].get<std::string>().c_str(),
                 (long long)a["storedToday"].get<int64_t>(), (long long)a["signupsToday"].get<int64_t>());
        out += line;
    }
    return out;
}

} // namespace wd::cloud
