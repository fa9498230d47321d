#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace wd::cloud {

// The open connections, counted in total and per address, with the idle ones (waiting for a
// request to begin) in the order they fell idle. At a cap the longest-idle connection makes room
// for a new one (the longest-idle of the same address at its own cap), so a fresh request is
// served while idle ones hold the places; only when every connection is busy is a new one refused.
// A request that a trusted proxy forwards counts as a connection of the address it names for as
// long as it runs, so the per-address cap holds behind the proxy too. Thread-safe.
class ConnectionTable {
public:
    using Id = uint64_t;

    ConnectionTable(size_t maxTotal, size_t maxPerAddress, std::set<std::string> uncapped);

    // Room for a new connection from `address`, which starts idle: its id, with `evicted` given the
    // ids of the idle connections that made room (no longer counted: the caller closes them);
    // nullopt when it is to be refused.
    std::optional<Id> admit(const std::string& address, std::vector<Id>& evicted);
    // The connection waits for its next request, or has begun one. Unknown ids (evicted) are ignored.
    void idle(Id id);
    void busy(Id id);
    // The connection has closed.
    void release(Id id);

    // A request forwarded by a trusted proxy for `address` begins (false: that address already
    // holds its cap) and ends.
    bool beginForwarded(const std::string& address);
    void endForwarded(const std::string& address);

    size_t open() const;

private:
    struct Address {
        size_t count = 0;
        std::list<Id> idle; // longest idle first
    };
    struct Connection {
        std::string address;
        bool idle = false;
        std::list<Id>::iterator inAll, inAddress;
    };

    void setIdle(Connection& c, Id id);
    void setBusy(Connection& c);
    void drop(std::unordered_map<Id, Connection>::iterator it);
    bool evictIdle(std::list<Id>& from, std::vector<Id>& evicted);

    size_t maxTotal_, maxPerAddress_;
    std::set<std::string> uncapped_;
    mutable std::mutex mutex_;
    Id next_ = 1;
    size_t total_ = 0;
    std::unordered_map<Id, Connection> connections_;
    std::map<std::string, Address> addresses_;
    std::list<Id> idle_; // longest idle first, over all addresses
};

} // namespace wd::cloud
