#pragma once
#include <cstdint>

// The weekly season as the game's clock sees it: a season ends every Monday 00:00 UTC and the
// boards stay locked for the five hours after, while the server closes it. Times are Unix seconds.
class SeasonCalendar {
public:
    static constexpr int64_t kWeek = 7 * 24 * 3600;
    static constexpr int64_t kLockSeconds = 5 * 3600;

    // The Monday 00:00 UTC after `now` (a Monday gives the Monday a week later).
    static int64_t resetSeasonTime(int64_t now);
    static int64_t lastSeasonTime(int64_t now) { return resetSeasonTime(now) - kWeek; }
    static int64_t startSeasonTime(int64_t now) { return lastSeasonTime(now) + kLockSeconds; }
    static bool isLocked(int64_t now) { return now < startSeasonTime(now); }

    // The game clock's now.
    static int64_t now();
};
