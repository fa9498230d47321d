#pragma once
#include "server/cloud/Database.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace wd::cloud {

// Device tokens: issued with a new profile, stored only as hashes, looked up per request. Tokens are
// never reissued for a user, so resolved hashes are remembered in memory.
class DeviceRegistry {
public:
    explicit DeviceRegistry(Database& db) : db_(db) {}
    // Inside the caller's transaction: records a new token for `userId` and returns it (the only
    // time the token exists in the clear on the server).
    static std::string issue(SqlConnection& c, const std::string& userId, int64_t nowMicros);
    // The user id of `token`, or nothing.
    std::optional<std::string> resolve(const std::string& token);

private:
    Database& db_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> known_;
    std::unordered_set<std::string> unknown_;
};

} // namespace wd::cloud
