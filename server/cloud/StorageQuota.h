#pragma once
#include "server/cloud/QuotaError.h"
#include "server/cloud/Sql.h"

#include <string>

namespace wd::cloud {

struct StorageLimits {
    int64_t bytesPerDevicePerDay = 64LL << 20;
    int64_t bytesPerAddressPerDay = 512LL << 20;
    int64_t bytesHeldPerDevice = 256LL << 20;
};

// What the next file of one device may still take before a quota refuses it, and the refusal.
struct StorageAllowance {
    int64_t bytes;
    QuotaError refusal;
};

// The bytes the file store takes from one device and one address in a UTC day (429 past them),
// and the bytes one device holds at once (507 past them). Every stored file counts its whole size
// towards the day, a replacement too; a refused or broken-off upload counts nothing.
class StorageQuota {
public:
    explicit StorageQuota(StorageLimits limits) : limits_(limits) {}

    // What a file that replaces `replacing` bytes of the caller's may hold; throws the refusal
    // when nothing is left.
    StorageAllowance allowance(SqlConnection& c, const std::string& user, const std::string& address, int64_t replacing,
                               int64_t nowMicros) const;
    // Inside the transaction that has just stored `bytes` for `user`: counts them, or throws the
    // refusal (rolling the file back) when they pass a quota.
    void charge(SqlConnection& c, const std::string& user, const std::string& address, int64_t bytes, int64_t nowMicros) const;

    const StorageLimits& limits() const { return limits_; }
    static int64_t bytesHeld(SqlConnection& c, const std::string& user);
    static std::string storedKey(const std::string& user) { return "stored:d:" + user; }
    static std::string storedByAddressKey(const std::string& address) { return "stored:a:" + address; }

private:
    QuotaError perDevice(int64_t nowMicros) const;
    QuotaError perAddress(int64_t nowMicros) const;
    QuotaError held() const;

    StorageLimits limits_;
};

} // namespace wd::cloud
