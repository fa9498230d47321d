#pragma once
#include "common/ISeasonalMissionController.h"

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

// A UTC calendar day.
struct UtcDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    auto operator<=>(const UtcDate&) const = default;
};

// One seasonal event as the catalogue gives it: when it runs (UTC days from `firstDay`, one list
// of missions per day), its five EXP milestones and the item each one unlocks.
struct SeasonalEvent {
    std::string name;
    UtcDate firstDay;
    std::vector<std::vector<HalloweenMissionType>> days;
    std::array<float, 5> mileStones{};    // ascending; the first is reached from the start
    std::array<std::string, 5> prizeKeys; // item identifiers ("DOLL2")

    // The event's day that `date` falls on, or -1 when the event does not run then.
    int32_t dayOf(const UtcDate& date) const;
};

// Days from 1970-01-01 to `date` (proleptic Gregorian).
int64_t daysSinceEpoch(const UtcDate& date);
UtcDate dateOfEpochDay(int64_t days);
