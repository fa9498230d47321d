/*
 * Turns calendar dates into running day numbers and back, so that finding an event's day is a
 * single subtraction. Both conversions count years from March, which puts the leap day at the very
 * end of the year.
 */
#include "progression/SeasonalEvent.h"

// Howard Hinnant's days-from-civil and its inverse.
int64_t daysSinceEpoch(const UtcDate& date) {
    const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (date.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

UtcDate dateOfEpochDay(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int32_t SeasonalEvent::dayOf(const UtcDate& date) const {
    // An event of three days from 2024-02-28 gives 2 for 2024-03-01, since the 29th lies between,
    // and -1 for 2024-03-02, whose index 3 is past the list.
    const int64_t index = daysSinceEpoch(date) - daysSinceEpoch(firstDay);
    return index >= 0 && index < int64_t(days.size()) ? int32_t(index) : -1;
}
