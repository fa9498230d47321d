#pragma once
#include "server/cloud/Sql.h"

#include <string>

namespace wd::cloud {

// Counts per key and UTC day, kept in the database so that every server process adds to the same
// ones: the daily quotas (analytics events, stored bytes, sign-ups) and the operator's usage figures.
// Keys name what is counted and whose it is: "stored:d:" + user id, "signup:a:" + address, ...
class DailyTally {
public:
    // Days since 1970-01-01 UTC of a time in microseconds.
    static int64_t day(int64_t micros);
    // "2027-01-03" for a day as `day` counts them.
    static std::string calendarDay(int64_t day);
    // Whole seconds until that day ends, at least 1: when a quota of the day is full again.
    static int64_t secondsLeftInDay(int64_t micros);
    // Adds `amount` to `key`'s count of `day` and answers the new count.
    static int64_t add(SqlConnection& c, const std::string& key, int64_t day, int64_t amount);
    static int64_t read(SqlConnection& c, const std::string& key, int64_t day);
    // Drops the counts of days before yesterday: nothing reads them any more.
    static void forgetOldDays(SqlConnection& c, int64_t today);
};

} // namespace wd::cloud
