/*
 * Limits how many bytes of files a device or an address may store in a day and how many a device
 * may hold. The allowance method finds the room left before a file is taken, and charge counts the
 * file afterwards and checks the same three limits again. Both read the daily tallies and the
 * files table through the caller's connection, and both refuse by throwing a QuotaError.
 */
#include "server/cloud/StorageQuota.h"

#include "server/cloud/DailyTally.h"

#include <algorithm>

namespace wd::cloud {

QuotaError StorageQuota::perDevice(int64_t now) const {
    return QuotaError(429, "uploadBytesPerDevicePerDay", limits_.bytesPerDevicePerDay, DailyTally::secondsLeftInDay(now),
                      "This device has stored its " + std::to_string(limits_.bytesPerDevicePerDay) + " bytes of files for today");
}

QuotaError StorageQuota::perAddress(int64_t now) const {
    return QuotaError(429, "uploadBytesPerAddressPerDay", limits_.bytesPerAddressPerDay, DailyTally::secondsLeftInDay(now),
                      "This address has stored its " + std::to_string(limits_.bytesPerAddressPerDay) +
                          " bytes of files for today");
}

QuotaError StorageQuota::held() const {
    // Passes 0 where the daily refusals pass the seconds left, since the end of the day frees no
    // held bytes.
    return QuotaError(507, "storedBytesPerDevice", limits_.bytesHeldPerDevice, 0,
                      "This device's files would pass its " + std::to_string(limits_.bytesHeldPerDevice) +
                          " bytes of storage: delete a level first");
}

int64_t StorageQuota::bytesHeld(SqlConnection& c, const std::string& user) {
    // SUM over no rows is NULL, hence the COALESCE; an aggregate without GROUP BY still gives one
    // row, so [0][0] exists.
    return toInt(c.query("SELECT COALESCE(SUM(size), 0) FROM files WHERE owner = ?", {user})[0][0]);
}

StorageAllowance StorageQuota::allowance(SqlConnection& c, const std::string& user, const std::string& address, int64_t replacing,
                                         int64_t now) const {
    int64_t today = DailyTally::day(now);
    StorageAllowance tightest{limits_.bytesPerDevicePerDay - DailyTally::read(c, storedKey(user), today), perDevice(now)};
    auto narrow = [&](int64_t left, QuotaError refusal) {
        // With 4 MiB left for the device today, 400 for the address and 16 to hold, the result is
        // 4 MiB with the device's refusal. On a tie the earlier refusal stays.
        if (left < tightest.bytes) tightest = StorageAllowance{left, std::move(refusal)};
    };
    narrow(limits_.bytesPerAddressPerDay - DailyTally::read(c, storedByAddressKey(address), today), perAddress(now));
    // The bytes about to be replaced are taken off first, so overwriting a file does not count it
    // twice.
    narrow(limits_.bytesHeldPerDevice - (bytesHeld(c, user) - replacing), held());
    if (tightest.bytes <= 0) throw tightest.refusal;
    return tightest;
}

void StorageQuota::charge(SqlConnection& c, const std::string& user, const std::string& address, int64_t bytes,
                          int64_t now) const {
    int64_t today = DailyTally::day(now);
    if (DailyTally::add(c, storedKey(user), today, bytes) > limits_.bytesPerDevicePerDay) throw perDevice(now);
    if (DailyTally::add(c, storedByAddressKey(address), today, bytes) > limits_.bytesPerAddressPerDay) throw perAddress(now);
    // The new file is already in the table here, so nothing is subtracted. Landing exactly on a
    // limit passes.
    if (bytesHeld(c, user) > limits_.bytesHeldPerDevice) throw held();
}

} // namespace wd::cloud
