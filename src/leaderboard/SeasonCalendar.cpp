#include "leaderboard/SeasonCalendar.h"

#include "progression/GameClock.h"

int64_t SeasonCalendar::resetSeasonTime(int64_t now) {
    constexpr int64_t kDay = 24 * 3600;
    // 1970-01-01 was a Thursday: day 4 after a Monday, so Mondays are the days d with (d + 3) % 7 == 0.
    const int64_t day = now >= 0 ? now / kDay : (now - kDay + 1) / kDay;
    const int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
    return (day - sinceMonday + 7) * kDay;
}

int64_t SeasonCalendar::now() { return GameClock::current().secondsNow(); }
