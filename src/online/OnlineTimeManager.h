#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Network time from the `date` header of web servers, so an upload's time does not depend on the
// device clock. Three sources tried in order; by default the configured cloud, then two public
// sites. Blocking: each request waits for its answer (at most a few seconds).
class OnlineTimeManager {
public:
    using DateTime = std::chrono::sys_seconds; // UTC, offset zero

    // The first source that answers with a well-formed `date` header; none when all fail.
    static std::optional<DateTime> GetCurrentTime();
    // One request; throws std::runtime_error on any failure.
    static DateTime GetTimeFromSite(const std::string& site);
    // Exactly "ddd, dd MMM yyyy HH:mm:ss 'GMT'" with English names, the day name matching the date.
    static std::optional<DateTime> ParseDateHeader(std::string_view text);

    static void SetTimeSources(std::vector<std::string> sources);
    static std::vector<std::string> TimeSources();
    static void ResetTimeSources();
    static inline long requestTimeoutSeconds = 5;
};
