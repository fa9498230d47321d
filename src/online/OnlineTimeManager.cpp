/*
 * Finds the current UTC time by asking web servers and reading the date header of their answers.
 * GetCurrentTime walks the list from TimeSources in order, gives each request a slice of one
 * shared deadline and stops at the first good answer. GetTimeFromSite turns a missing or
 * unreadable answer into a failed task, which the walk logs and steps over. ParseDateHeader
 * accepts one fixed form and checks it strictly, so a damaged header leads on to the next source.
 */
#include "online/OnlineTimeManager.h"

#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/HttpClient.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {
// Unset and empty differ: unset means the default list, while an empty list set by a caller leaves
// GetCurrentTime with nothing to ask and so with no time.
std::optional<std::vector<std::string>>& configuredSources() {
    static std::optional<std::vector<std::string>> sources;
    return sources;
}

// Reads exactly the given count of digits and returns -1 at the first other character, so a space
// or sign is refused. The caller makes sure the range lies inside the text. For "14" the value
// goes 0, 1, 14.
int number(std::string_view text, size_t at, size_t digits) {
    int v = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

template <size_t N>
int indexOf(const std::array<const char*, N>& names, std::string_view text) {
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return int(i);
    return -1;
}
} // namespace

std::optional<OnlineTimeManager::DateTime> OnlineTimeManager::ParseDateHeader(std::string_view t) {
    using namespace std::chrono;
    static const std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "Tue, 05 Mar 2024 14:07:09 GMT"
    if (t.size() != 29 || t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' || t[22] != ':' ||
        t.substr(25) != " GMT")
        return std::nullopt;
    int weekday = indexOf(days, t.substr(0, 3));
    int month = indexOf(months, t.substr(8, 3));
    int day = number(t, 5, 2), year = number(t, 12, 4);
    int hour = number(t, 17, 2), minute = number(t, 20, 2), second = number(t, 23, 2);
    // A day of -1 or 0 fails here, and its upper end is left to date.ok(), which knows the month.
    // A leap second written as 60 is refused.
    if (weekday < 0 || month < 0 || day < 1 || year < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month + 1)), std::chrono::day(unsigned(day))};
    // Must come before the conversion, which would carry 30 February over into March.
    if (!date.ok()) return std::nullopt;
    sys_days daysSinceEpoch{date};
    // Both sides count from Sunday as 0, so the order of the days array matters: 5 March 2024
    // gives 2, and "Tue" is at index 2.
    if (std::chrono::weekday(daysSinceEpoch).c_encoding() != unsigned(weekday)) return std::nullopt;
    // For the sample header, 1709596800 seconds at midnight plus 50829 for 14:07:09 gives
    // 1709647629.
    return DateTime{daysSinceEpoch} + hours(hour) + minutes(minute) + seconds(second);
}

wd::Task<OnlineTimeManager::DateTime> OnlineTimeManager::GetTimeFromSite(std::string site, long timeoutSeconds) {
    wd::HttpRequest request;
    request.url = site;
    request.timeoutSeconds = timeoutSeconds;
    request.connectTimeoutSeconds = timeoutSeconds;
    const wd::HttpResponse response = co_await wd::HttpClient::forEngine().send(std::move(request));
    if (!response.answered()) throw std::runtime_error("no answer from " + site + ": " + response.networkError);
    const std::string header = response.header("date");
    if (header.empty()) throw std::runtime_error("no date header from " + site);
    auto time = ParseDateHeader(header);
    if (!time) throw std::runtime_error("unreadable date header from " + site + ": " + header);
    co_return *time;
}

wd::Task<std::optional<OnlineTimeManager::DateTime>> OnlineTimeManager::GetCurrentTime() {
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the deadline right even if the device time is changed during the
    // lookup.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(totalTimeoutSeconds);
    for (const auto& site : TimeSources()) {
        // Each source gets what is left of the lookup's time, at most its own share.
        const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - Clock::now()).count();
        // Rounding up keeps a last fraction usable: with 0.8 seconds left the source still gets 1.
        // With the default limits, a first source that uses its full 5 seconds leaves about 1 for
        // the second.
        if (left <= 0) {
            wd::Log::debug("Network time: no time left for " + site);
            break;
        }
        wd::Task<DateTime> answer = GetTimeFromSite(site, std::min<long>(requestTimeoutSeconds, long(left)));
        // Waiting on whenDone keeps a failed source from ending the loop with an exception.
        co_await answer.whenDone();
        if (answer.isSucceeded()) co_return answer.result();
        wd::Log::debug("Network time: " + answer.errorMessage());
    }
    co_return std::nullopt;
}

void OnlineTimeManager::SetTimeSources(std::vector<std::string> sources) { configuredSources() = std::move(sources); }

void OnlineTimeManager::ResetTimeSources() { configuredSources().reset(); }

std::vector<std::string> OnlineTimeManager::TimeSources() {
    if (configuredSources()) return *configuredSources();
    std::string first = wd::Cloud::enabled() ? wd::Cloud::connection().baseUrl + "/v1/ping" : "https://www.nist.gov";
    return {first, "http://www.google.com", "http://www.microsoft.com"};
}
