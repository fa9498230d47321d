#include "server/cloud/DeviceRegistry.h"

#include "server/cloud/Secrets.h"

namespace wd::cloud {

std::string DeviceRegistry::issue(SqlConnection& c, const std::string& userId, int64_t now) {
    std::string token = Secrets::newToken();
    c.query("INSERT INTO devices (token_hash, user_id, created_at) VALUES (?, ?, ?)", {Secrets::hash(token), userId, now});
    return token;
}

std::optional<std::string> DeviceRegistry::resolve(const std::string& token) {
    if (token.empty() || token.size() > 200) return std::nullopt;
    std::string hash = Secrets::hash(token);
    {
        std::lock_guard lock(mutex_);
        if (auto it = known_.find(hash); it != known_.end()) return it->second;
        // Tokens are random and issued once: one that was unknown stays unknown, so a flood of
        // made-up tokens costs one lookup each, not one per request.
        if (unknown_.count(hash)) return std::nullopt;
    }
    std::optional<std::string> user;
    db_.withConnection([&](SqlConnection& c) {
        auto rows = c.query("SELECT user_id FROM devices WHERE token_hash = ?", {hash});
        if (!rows.empty()) user = *rows[0][0];
    });
    std::lock_guard lock(mutex_);
    if (user) {
        if (known_.size() > 100000) known_.clear();
        known_[hash] = *user;
    } else {
        if (unknown_.size() > 100000) unknown_.clear();
        unknown_.insert(hash);
    }
    return user;
}

} // namespace wd::cloud
