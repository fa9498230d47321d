#pragma once
#include "platform/core/Task.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Network time from the `date` header of web servers, so an upload's time does not depend on the
// device clock. Three sources tried in order; by default the configured cloud, then two public
// sites. The lookup never blocks the frame: requests go through the engine's HTTP client, and the
// whole lookup gives up after `totalTimeoutSeconds`, answering none.
class OnlineTimeManager {
public:
    using DateTime = std::chrono::sys_seconds; // UTC, offset zero

    // The first source that answers with a well-formed `date` header; none when all fail or the
    // time allowed ran out.
    static wd::Task<std::optional<DateTime>> GetCurrentTime();
    // One request; the task fails on any failure (no answer, no header, a header in another form).
    static wd::Task<DateTime> GetTimeFromSite(std::string site, long timeoutSeconds = requestTimeoutSeconds);
    // Exactly "ddd, dd MMM yyyy HH:mm:ss 'GMT'" with English names, the day name matching the date.
    static std::optional<DateTime> ParseDateHeader(std::string_view text);

    static void SetTimeSources(std::vector<std::string> sources);
    static std::vector<std::string> TimeSources();
    static void ResetTimeSources();
    static inline long requestTimeoutSeconds = 5; // one source
    static inline long totalTimeoutSeconds = 6;   // the whole lookup
};
