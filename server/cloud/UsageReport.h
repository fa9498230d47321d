#pragma once
#include "server/cloud/Database.h"

#include <nlohmann/json.hpp>

#include <string>

namespace wd::cloud {

// Who uses how much, for the operator: the devices holding or having stored today the most bytes
// of files (with their file count) and the addresses that stored the most today (with their
// sign-ups today), each list the `limit` largest.
//   {"day": "2027-01-03", "devices": [{"user", "files", "bytesHeld", "storedToday"}],
//    "addresses": [{"address", "storedToday", "signupsToday"}]}
class UsageReport {
public:
    static constexpr int64_t kMaxLimit = 1000;
    static nlohmann::json build(Database& db, int64_t limit, int64_t nowMicros);
    // The report as text for a terminal.
    static std::string text(const nlohmann::json& report);
};

} // namespace wd::cloud
