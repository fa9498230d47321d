#include "server/cloud/DailyTally.h"

#include <chrono>
#include <cstdio>

namespace wd::cloud {

namespace {
constexpr int64_t kMicrosPerDay = 86400LL * 1000000;
}

int64_t DailyTally::day(int64_t micros) { return micros / kMicrosPerDay; }

std::string DailyTally::calendarDay(int64_t day) {
    std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

int64_t DailyTally::secondsLeftInDay(int64_t micros) {
    int64_t left = (day(micros) + 1) * kMicrosPerDay - micros;
    return (left + 999999) / 1000000;
}

int64_t DailyTally::add(SqlConnection& c, const std::string& key, int64_t day, int64_t amount) {
    auto rows = c.query("INSERT INTO daily_tallies (key, day, amount) VALUES (?, ?, ?) ON CONFLICT (key, day) "
                        "DO UPDATE SET amount = daily_tallies.amount + excluded.amount RETURNING amount",
                        {key, day, amount});
    return rows.empty() ? amount : toInt(rows[0][0]);
}

int64_t DailyTally::read(SqlConnection& c, const std::string& key, int64_t day) {
    auto rows = c.query("SELECT amount FROM daily_tallies WHERE key = ? AND day = ?", {key, day});
    return rows.empty() ? 0 : toInt(rows[0][0]);
}

void DailyTally::forgetOldDays(SqlConnection& c, int64_t today) {
    c.query("DELETE FROM daily_tallies WHERE day < ?", {today - 1});
}

} // namespace wd::cloud
