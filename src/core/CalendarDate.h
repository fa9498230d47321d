#pragma once
#include <compare>
#include <functional>

// A calendar day without time of day, as the stored dates of the game keep it.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    auto operator<=>(const CalendarDate&) const = default;

    // Today by the local clock, or by the clock tests and headless runs set.
    static CalendarDate today();
    static inline std::function<CalendarDate()> clockOverride;
};
