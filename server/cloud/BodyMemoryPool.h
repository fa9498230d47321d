#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace wd::cloud {

// The memory that request bodies in flight may hold, in all and per address: a request takes its
// share before its body is read and gives it back once its handler is done with it. Thread-safe.
class BodyMemoryPool {
public:
    BodyMemoryPool(size_t totalBytes, size_t perAddressBytes) : total_(totalBytes), perAddress_(perAddressBytes) {}

    // A share held; given back when destroyed.
    class Share {
    public:
        Share(BodyMemoryPool& pool, std::string address, size_t bytes)
            : pool_(&pool), address_(std::move(address)), bytes_(bytes) {}
        ~Share() { pool_->giveBack(address_, bytes_); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        BodyMemoryPool* pool_;
        std::string address_;
        size_t bytes_;
    };

    // `bytes` for a body from `address`, or nothing when the pool or the address's part of it
    // has not that much left.
    std::unique_ptr<Share> take(const std::string& address, size_t bytes);

    size_t inUse() const;

private:
    void giveBack(const std::string& address, size_t bytes);

    size_t total_, perAddress_;
    mutable std::mutex mutex_;
    size_t used_ = 0;
    std::map<std::string, size_t> byAddress_;
};

} // namespace wd::cloud
