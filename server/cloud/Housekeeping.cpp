/*
 * Runs the cleanup passes, either directly or on a background thread whose sleep between passes
 * `stop` can cut short.
 */
#include "server/cloud/Housekeeping.h"

#include "platform/base/Log.h"
#include "server/cloud/DailyTally.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/LevelIndex.h"

namespace wd::cloud {

void Housekeeping::runOnce() {
    files_.sweepAbandonedUploads(nowMicros() - FileService::kAbandonedAfterMicros);
    files_.sweepExpiredReservations(nowMicros());
    db_.transaction([](SqlConnection& c) {
        int64_t today = DailyTally::day(nowMicros());
        DailyTally::forgetOldDays(c, today);
        LevelIndex::forgetPlaysBefore(c, today);
    });
}

void Housekeeping::start(int intervalSeconds) {
    stop();
    stopping_ = false;
    thread_ = std::thread([this, intervalSeconds] {
        std::unique_lock lock(mutex_);
        // The wait comes first: with an interval of 60, the thread's first pass runs about 60
        // seconds after `start`.
        while (!wake_.wait_for(lock, std::chrono::seconds(intervalSeconds), [&] { return stopping_; })) {
            // Unlocked, so `stop` can set its flag during a pass; its join still waits for that
            // pass to end.
            lock.unlock();
            try {
                runOnce();
            } catch (const std::exception& e) {
                Log::error(std::string("wreckdoll-cloud housekeeping: ") + e.what());
            }
            lock.lock();
        }
    });
}

void Housekeeping::stop() {
    {
        // Holding the mutex keeps the flag from changing between the thread's check and its sleep,
        // which would lose the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

} // namespace wd::cloud
