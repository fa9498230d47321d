/*
 * Holds each key to its rate by spending one token per allowed call from a bucket that elapsed
 * time refills.
 */
#include "server/cloud/RateLimiter.h"

#include <algorithm>

namespace wd::cloud {

bool RateLimiter::allow(const std::string& key) {
    if (rate_ <= 0) return true;
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Every 4096th call pays for the sweep; a dropped key starts again with a full burst.
    if (++calls_ % 4096 == 0) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            if (now - it->second.last > std::chrono::minutes(5)) it = buckets_.erase(it);
            else ++it;
        }
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        double elapsed = std::chrono::duration<double>(now - b.last).count();
        // At rate 50 and burst 200, 2 idle seconds add 100 tokens, capped at 200.
        b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

} // namespace wd::cloud
