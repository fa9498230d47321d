#pragma once
#include "server/cloud/ApiError.h"

#include <cstdint>
#include <string>

namespace wd::cloud {

// A request refused because a quota is used up. The answer names the quota and its limit, and
// says when to try again (`retryAfterSeconds`, 0: not by waiting).
class QuotaError : public ApiError {
public:
    QuotaError(int status, std::string quota, int64_t limit, int64_t retryAfterSeconds, const std::string& message)
        : ApiError(status, message), quota_(std::move(quota)), limit_(limit), retryAfter_(retryAfterSeconds) {}
    const std::string& quota() const { return quota_; }
    int64_t limit() const { return limit_; }
    int64_t retryAfterSeconds() const { return retryAfter_; }

private:
    std::string quota_;
    int64_t limit_;
    int64_t retryAfter_;
};

} // namespace wd::cloud
