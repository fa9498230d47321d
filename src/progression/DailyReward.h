#pragma once
#include "progression/GameClock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class PlayerPersistentData;

// The daily reward's rules: one coin gift a calendar day, walking through a cycle of seven amounts
// (a missed day does not reset it), and one spin of the wheel for each new day. Stored under
// "DailyReward" as year:month:day:index of the last collection, and "DailySpin", the day whose
// spin was granted, so opening the menu again the same day grants nothing more.
class DailyReward {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kStoredDefault = "2017:12:20:-1";

    struct Stored {
        LocalDate date;
        int index = -1;
    };
    // "year:month:day:index"; none when the text is not in that form.
    static std::optional<Stored> parse(const std::string& text);
    static std::string format(LocalDate date, int index);

    std::array<int64_t, kDays> listReward{100, 150, 200, 300, 400, 500, 1000};
    bool claimToday = false;
    int checkOrder = 0;
    int64_t checkCoin = 0;

    // The check when the menu opens: whether a reward waits today, and which; the day's spin is
    // granted with the first check of a new day.
    void CheckDaily(PlayerPersistentData& profile, LocalDate today);
    // Pays today's reward `times` over for `reason`, stored with the day collected in one step.
    // Answers the coins paid: 0 when nothing waits (collected already, or never checked).
    int64_t Collect(PlayerPersistentData& profile, LocalDate today, int times, const std::string& reason);
};
