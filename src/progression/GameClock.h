#pragma once
#include <compare>
#include <cstdint>
#include <string>

// A calendar day without time of day, as the daily reward stores it.
struct LocalDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    auto operator<=>(const LocalDate&) const = default;
};

// Where the progression rules read the time: the local calendar day for the daily reward and the
// wall clock for the free spin, which must count on across screens and restarts of the game. The
// system's clock unless tests or a headless run put another in its place.
class GameClock {
public:
    virtual ~GameClock() = default;
    virtual LocalDate today() const;
    // Seconds of the wall clock (Unix time).
    virtual int64_t secondsNow() const;

    static const GameClock& current();
    // Null puts the system's clock back.
    static void setCurrent(const GameClock* clock);
};

// A clock that stands still until told to move: tests step it by seconds or days.
class SimulatedClock : public GameClock {
public:
    explicit SimulatedClock(LocalDate date = {2027, 1, 4}, int64_t seconds = 1'800'000'000) : date_(date), seconds_(seconds) {}
    LocalDate today() const override { return date_; }
    int64_t secondsNow() const override { return seconds_; }
    void advanceSeconds(int64_t s) { seconds_ += s; }
    void setToday(LocalDate date) { date_ = date; }
    // The next calendar day (and a day of seconds).
    void nextDay();

private:
    LocalDate date_;
    int64_t seconds_;
};

// The system's clock moved by a fixed number of seconds: a run of the game that pretends to be on
// another day ("2027-01-05" or "2027-01-05T09:30:00" local time, from WRECKDOLL_CLOCK).
class ShiftedClock : public GameClock {
public:
    // False when `when` is not such a date.
    bool setTo(const std::string& when);
    int64_t secondsNow() const override;

private:
    int64_t shift_ = 0;
};
