/*
 * Reads wall-clock seconds and turns them into a local calendar day, behind one replaceable clock
 * that callers reach through current(). The base today() calls the virtual secondsNow(), so a
 * clock that overrides just the seconds, as the shifted one does, moves its date along with them.
 * The installed pointer is not owned here: the clock must outlive its use or be taken out with
 * null first.
 */
#include "progression/GameClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

const GameClock* gCurrent = nullptr;

LocalDate localDateOf(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace

LocalDate GameClock::today() const { return localDateOf(secondsNow()); }

int64_t GameClock::secondsNow() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const GameClock& GameClock::current() {
    static const GameClock system;
    return gCurrent ? *gCurrent : system;
}

void GameClock::setCurrent(const GameClock* clock) { gCurrent = clock; }

void SimulatedClock::nextDay() {
    std::tm t{};
    t.tm_year = date_.year - 1900;
    t.tm_mon = date_.month - 1;
    t.tm_mday = date_.day + 1;
    // Noon keeps a daylight-saving hour from tipping the result into a neighbouring day. 31
    // January goes in as day 32 and comes out as 1 February.
    t.tm_hour = 12;
    std::mktime(&t); // normalises the month and year
    date_ = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
    seconds_ += 24 * 3600;
}

bool ShiftedClock::setTo(const std::string& when) {
    std::tm t{};
    int consumed = 0;
    if (std::sscanf(when.c_str(), "%4d-%2d-%2d%n", &t.tm_year, &t.tm_mon, &t.tm_mday, &consumed) != 3) return false;
    if (size_t(consumed) < when.size() &&
        std::sscanf(when.c_str() + consumed, "T%2d:%2d:%2d", &t.tm_hour, &t.tm_min, &t.tm_sec) != 3)
        return false;
    // A date without a time means noon of that day.
    if (size_t(consumed) == when.size()) t.tm_hour = 12;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31) return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    const std::time_t target = std::mktime(&t);
    if (target == std::time_t(-1)) return false;
    // Measured against the system's time, not the shifted one, so a second call replaces the
    // earlier shift instead of adding to it.
    shift_ = int64_t(target) - GameClock::secondsNow();
    return true;
}

int64_t ShiftedClock::secondsNow() const { return GameClock::secondsNow() + shift_; }
