#pragma once
#include "server/cloud/Database.h"

#include <nlohmann/json.hpp>

#include <string>

namespace wd::cloud {

// What came in from the players, for the operator: the analytics events of the last `days` UTC
// days counted by day and name (newest day first, the most frequent first), and the newest
// `limit` messages of the feedback form.
//   {"events": [{"day": "2027-01-03", "name": "level_load_007", "count": 12}],
//    "feedback": [{"id", "received": "2027-01-03", "Email", "Notes", "Time"}]}
class AnalyticsReport {
public:
    static constexpr int64_t kMaxDays = 366;
    static constexpr int64_t kMaxFeedback = 1000;
    static nlohmann::json build(Database& db, int64_t days, int64_t feedbackLimit, int64_t nowMicros);
    // The report as text for a terminal.
    static std::string text(const nlohmann::json& report);
};

} // namespace wd::cloud
