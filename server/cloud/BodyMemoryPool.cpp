/*
 * Grants and takes back byte counts under one mutex, moving the total and the address's own count
 * together.
 */
#include "server/cloud/BodyMemoryPool.h"

namespace wd::cloud {

std::unique_ptr<BodyMemoryPool::Share> BodyMemoryPool::take(const std::string& address, size_t bytes) {
    std::lock_guard lock(mutex_);
    // The lookup creates a zero entry for a new address, so a refusal erases it again.
    size_t& mine = byAddress_[address];
    if (used_ + bytes > total_ || mine + bytes > perAddress_) {
        if (mine == 0) byAddress_.erase(address);
        return nullptr;
    }
    used_ += bytes;
    mine += bytes;
    return std::make_unique<Share>(*this, address, bytes);
}

void BodyMemoryPool::giveBack(const std::string& address, size_t bytes) {
    std::lock_guard lock(mutex_);
    used_ -= bytes;
    auto it = byAddress_.find(address);
    if (it != byAddress_.end() && (it->second -= bytes) == 0) byAddress_.erase(it);
}

size_t BodyMemoryPool::inUse() const {
    std::lock_guard lock(mutex_);
    return used_;
}

} // namespace wd::cloud
