/*
 * Keeps the daily reward cycle as text of the form year:month:day:index, holding the last day
 * collected and its place in the cycle. CheckDaily compares it with today, works out the reward on
 * offer and grants the day's spin; Collect then pays that reward and stores the new day.
 * CheckDaily has to run first, because Collect uses the amount, index and claim flag it leaves
 * behind.
 */
#include "progression/DailyReward.h"

#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <charconv>
#include <vector>

namespace {

constexpr const char* kSpinDayKey = "DailySpin";

bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    // The number must fill the whole text, so "12a" fails even though its start parses.
    return ec == std::errc() && at == end && !text.empty();
}

std::optional<LocalDate> parseDate(const std::string& text) {
    // A dummy index lets a bare date go through the four-part parser.
    auto stored = DailyReward::parse(text + ":0");
    if (!stored) return std::nullopt;
    return stored->date;
}

std::string formatDate(LocalDate d) {
    return std::to_string(d.year) + ":" + std::to_string(d.month) + ":" + std::to_string(d.day);
}

} // namespace

std::optional<DailyReward::Stored> DailyReward::parse(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (size_t at; (at = rest.find(':')) != std::string_view::npos; rest.remove_prefix(at + 1))
        parts.push_back(rest.substr(0, at));
    parts.push_back(rest);
    Stored s;
    if (parts.size() != 4 || !parseInt(parts[0], s.date.year) || !parseInt(parts[1], s.date.month) ||
        !parseInt(parts[2], s.date.day) || !parseInt(parts[3], s.index))
        return std::nullopt;
    return s;
}

std::string DailyReward::format(LocalDate date, int index) { return formatDate(date) + ":" + std::to_string(index); }

void DailyReward::CheckDaily(PlayerPersistentData& profile, LocalDate today) {
    const std::string text = profile.DailyReward();
    std::optional<Stored> stored = parse(text);
    if (!stored) {
        // Only this game writes it; a damaged value must not lock the player out for good.
        wd::Log::error("DailyReward unreadable (\"" + text + "\"): the cycle starts again");
        stored = parse(kStoredDefault);
    }
    // Only an earlier stored day opens a claim, so setting the clock back doesn't give another.
    claimToday = stored->date < today;
    if (!claimToday) return;
    // Index -1 leads to 0 and 2 leads to 3 while that is below kDays; the last day wraps to 0, as
    // does anything under -1.
    checkOrder = stored->index + 1 >= kDays || stored->index < -1 ? 0 : stored->index + 1;
    checkCoin = listReward[size_t(checkOrder)];
    // One spin a new day, however often the menu opens before the reward is collected.
    const std::optional<LocalDate> spinDay = parseDate(wd::Prefs::getString(kSpinDayKey));
    // An absent or unreadable spin day doesn't block the grant.
    if (spinDay && !(*spinDay < today)) return;
    const int32_t spins = profile.Spin();
    // The count and the day go into one transaction, since a spin kept without its day could be
    // granted again.
    const bool granted = wd::Prefs::transaction([&] {
        profile.setSpin(spins + 1);
        wd::Prefs::setString(kSpinDayKey, formatDate(today));
        return true;
    });
    if (granted) wd::Log::info("DAILY SPIN granted: " + std::to_string(spins + 1) + " held");
}

int64_t DailyReward::Collect(PlayerPersistentData& profile, LocalDate today, int times, const std::string& reason) {
    // The store decides, not the screen: a second tap (or a late advertisement) finds it collected.
    const std::optional<Stored> stored = parse(profile.DailyReward());
    if (!claimToday || (stored && !(stored->date < today))) {
        claimToday = false;
        return 0;
    }
    const int64_t amount = checkCoin * times;
    const int order = checkOrder;
    // The new day is written inside the credit step, tying it to the payment. If that fails,
    // claimToday stays true and the player can try again.
    if (!profile.credit(amount, reason, [&] {
            profile.setDailyReward(format(today, order));
            return true;
        }))
        return 0;
    claimToday = false;
    return amount;
}
