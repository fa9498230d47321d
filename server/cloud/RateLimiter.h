#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wd::cloud {

// Token buckets by key (a device token's hash or a peer address): `ratePerSecond` requests on
// average with bursts of `burst`. Idle buckets are dropped now and then.
class RateLimiter {
public:
    RateLimiter(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}
    // True when a request under `key` may go ahead now.
    bool allow(const std::string& key);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    size_t calls_ = 0;
};

} // namespace wd::cloud
