/*
 * Formats a Unix time in UTC with its own English name tables, so the locale cannot change the
 * result.
 */
#include "server/cloud/HttpDate.h"

#include <ctime>

namespace wd::cloud {

std::string formatHttpDate(int64_t unixSeconds) {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t t = time_t(unixSeconds);
    struct tm utc {};
    gmtime_r(&t, &utc);
    char out[40];
    // `tm_year` counts from 1900 and `tm_mon` from 0: March 2024 arrives as 124 and 2.
    snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday, months[utc.tm_mon],
             utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return out;
}

} // namespace wd::cloud
