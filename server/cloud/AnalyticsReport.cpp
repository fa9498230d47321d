/*
 * Gathers event counts and feedback messages from the database into one JSON report, and lays such
 * a report out as terminal text. `build` brings both sizes into range and runs its two queries in
 * one transaction. `text` reads the fields that `build` wrote, so a field renamed in one must be
 * renamed in the other.
 */
#include "server/cloud/AnalyticsReport.h"

#include "server/cloud/DailyTally.h"

#include <algorithm>
#include <cstdio>

namespace wd::cloud {

using nlohmann::json;

namespace {
constexpr int64_t kMicrosPerDay = 86400LL * 1000000;

// Integer division turns a time in microseconds into a day number, so the rows group by UTC day.
// `firstDay` itself is included.
json eventsByDayAndName(SqlConnection& c, int64_t firstDay) {
    json events = json::array();
    for (auto& row : c.query("SELECT received_at / 86400000000 AS day, name, COUNT(*) FROM analytics WHERE received_at >= ? "
                             "GROUP BY received_at / 86400000000, name ORDER BY day DESC, COUNT(*) DESC, name",
                             {firstDay * kMicrosPerDay}))
        events.push_back({{"day", DailyTally::calendarDay(toInt(row[0]))}, {"name", *row[1]}, {"count", toInt(row[2])}});
    return events;
}

json newestFeedback(SqlConnection& c, int64_t limit) {
    json feedback = json::array();
    for (auto& row : c.query("SELECT id, data, updated_at FROM documents WHERE collection = 'feedback' "
                             "ORDER BY updated_at DESC, id LIMIT ?",
                             {limit})) {
        // This parse does not throw: broken JSON gives a discarded value, which is no object and
        // becomes an empty one. The message is still listed, with blank fields.
        json fields = json::parse(row[1].value_or("{}"), nullptr, false);
        if (!fields.is_object()) fields = json::object();
        feedback.push_back({{"id", *row[0]},
                            {"received", DailyTally::calendarDay(DailyTally::day(toInt(row[2])))},
                            {"Email", fields.value("Email", "")},
                            {"Notes", fields.value("Notes", "")},
                            {"Time", fields.value("Time", json())}});
    }
    return feedback;
}

// One line of a terminal's text: control characters a player typed never reach the terminal.
std::string printable(const std::string& text) {
    std::string out;
    // The unsigned type keeps UTF-8 bytes from 0x80 up from comparing as negative, so they pass
    // unchanged. A line feed becomes a space.
    for (unsigned char ch : text) out += ch < 0x20 || ch == 0x7f ? ' ' : char(ch);
    return out;
}
} // namespace

json AnalyticsReport::build(Database& db, int64_t days, int64_t feedbackLimit, int64_t now) {
    days = std::clamp<int64_t>(days, 1, kMaxDays);
    feedbackLimit = std::clamp<int64_t>(feedbackLimit, 1, kMaxFeedback);
    json events, feedback;
    db.transaction(
        [&](SqlConnection& c) {
            // Today is one of the days: with `days` 7 on day 20000 the first is 19994.
            events = eventsByDayAndName(c, DailyTally::day(now) - days + 1);
            feedback = newestFeedback(c, feedbackLimit);
        },
        false);
    return json{{"days", days}, {"events", events}, {"feedback", feedback}};
}

std::string AnalyticsReport::text(const json& report) {
    std::string out = "Analytics events of the last " + std::to_string(report["days"].get<int64_t>()) + " days (UTC):\n";
    char line[256];
    snprintf(line, sizeof line, "  %-10s %-40s %8s\n", "day", "event", "count");
    out += line;
    for (const auto& e : report["events"]) {
        snprintf(line, sizeof line, "  %-10s %-40s %8lld\n", e["day"].get<std::string>().c_str(),
                 e["name"].get<std::string>().c_str(), (long long)e["count"].get<int64_t>());
        out += line;
    }
    out += "\nFeedback, newest first:\n";
    for (const auto& f : report["feedback"])
        out += "  " + f["received"].get<std::string>() + "  " + printable(f["Email"].get<std::string>()) + "\n    " +
               printable(f["Notes"].get<std::string>()) + "\n";
    return out;
}

} // namespace wd::cloud
