#include "server/cloud/ConnectionTable.h"

namespace wd::cloud {

ConnectionTable::ConnectionTable(size_t maxTotal, size_t maxPerAddress, std::set<std::string> uncapped)
    : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress), uncapped_(std::move(uncapped)) {}

void ConnectionTable::setIdle(Connection& c, Id id) {
    if (c.idle) return;
    c.idle = true;
    c.inAll = idle_.insert(idle_.end(), id);
    auto& list = addresses_[c.address].idle;
    c.inAddress = list.insert(list.end(), id);
}

void ConnectionTable::setBusy(Connection& c) {
    if (!c.idle) return;
    c.idle = false;
    idle_.erase(c.inAll);
    addresses_[c.address].idle.erase(c.inAddress);
}

void ConnectionTable::drop(std::unordered_map<Id, Connection>::iterator it) {
    setBusy(it->second);
    --total_;
    auto a = addresses_.find(it->second.address);
    if (a != addresses_.end() && --a->second.count == 0 && a->second.idle.empty()) addresses_.erase(a);
    connections_.erase(it);
}

bool ConnectionTable::evictIdle(std::list<Id>& from, std::vector<Id>& evicted) {
    if (from.empty()) return false;
    Id victim = from.front();
    drop(connections_.find(victim));
    evicted.push_back(victim);
    return true;
}

std::optional<ConnectionTable::Id> ConnectionTable::admit(const std::string& address, std::vector<Id>& evicted) {
    std::lock_guard lock(mutex_);
    bool capped = uncapped_.count(address) == 0;
    if (capped) {
        auto a = addresses_.find(address);
        if (a != addresses_.end() && a->second.count >= maxPerAddress_ && !evictIdle(a->second.idle, evicted))
            return std::nullopt;
    }
    if (total_ >= maxTotal_ && !evictIdle(idle_, evicted)) return std::nullopt;
    Id id = next_++;
    Connection& c = connections_[id];
    c.address = address;
    ++addresses_[address].count;
    ++total_;
    setIdle(c, id);
    return id;
}

void ConnectionTable::idle(Id id) {
    std::lock_guard lock(mutex_);
    if (auto it = connections_.find(id); it != connections_.end()) setIdle(it->second, id);
}

void ConnectionTable::busy(Id id) {
    std::lock_guard lock(mutex_);
    if (auto it = connections_.find(id); it != connections_.end()) setBusy(it->second);
}

void ConnectionTable::release(Id id) {
    std::lock_guard lock(mutex_);
    if (auto it = connections_.find(id); it != connections_.end()) drop(it);
}

bool ConnectionTable::beginForwarded(const std::string& address) {
    std::lock_guard lock(mutex_);
    Address& a = addresses_[address];
    if (a.count >= maxPerAddress_) return false;
    ++a.count;
    return true;
}

void ConnectionTable::endForwarded(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto a = addresses_.find(address);
    if (a != addresses_.end() && --a->second.count == 0 && a->second.idle.empty()) addresses_.erase(a);
}

size_t ConnectionTable::open() const {
    std::lock_guard lock(mutex_);
    return total_;
}

} // namespace wd::cloud
