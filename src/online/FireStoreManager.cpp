/*
 * Decides per key whether a read goes to the server or the local cache, and wraps document and
 * query reads in that choice with one retry. Both kinds of read share one map from key to the time
 * of the last server fetch. GetSourceFirestore consults it before a read, and
 * CooldownSourceLevelLeaderboard updates it after one.
 */
#include "online/FireStoreManager.h"

#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/core/Engine.h"

namespace {
// Without an engine the time stays at 0, so a key recorded then remains within its cooldown.
float unscaledNow() { return wd::Engine::exists() ? float(wd::Time::unscaledTime()) : 0.0f; }
} // namespace

wd::ReadSource FireStoreManager::GetSourceFirestore(const std::string& key) {
    auto it = mapFirestoreTime.find(key);
    if (it == mapFirestoreTime.end()) return wd::ReadSource::Default;
    // With the default 1800 seconds, a key recorded at 100 reads from the cache up to and
    // including 1900, and from the server after that.
    if (unscaledNow() > it->second + timeCoolDown) return wd::ReadSource::Default;
    return wd::ReadSource::Cache;
}

void FireStoreManager::CooldownSourceLevelLeaderboard(const std::string& key) {
    // emplace leaves an existing entry alone, so without the erase the old time would stay.
    mapFirestoreTime.erase(key);
    mapFirestoreTime.emplace(key, unscaledNow());
}

// The strings are taken by value because the coroutine still needs them after it suspends.
wd::Task<FireStoreManager::DocumentRead> FireStoreManager::GetDocument(std::string key, std::string path) {
    DocumentRead read;
    read.source = GetSourceFirestore(key);
    auto first = wd::Cloud::database().get(path, read.source);
    co_await first.whenDone();
    if (first.isSucceeded()) {
        read.snapshot = first.result();
    } else {
        // Changing the source also makes the check at the end record this fetch. The retry happens
        // even if the first attempt already used Default.
        read.source = wd::ReadSource::Default;
        auto second = wd::Cloud::database().get(path, read.source);
        co_await second.whenDone();
        if (!second.isSucceeded()) {
            wd::Log::error("Read " + path + " failed: " + second.errorMessage());
            throw wd::TaskError(NetworkFailMessage);
        }
        read.snapshot = second.result();
    }
    // Cache reads do not renew the time; otherwise frequent reading would put off the next server
    // fetch indefinitely.
    if (read.source != wd::ReadSource::Cache) CooldownSourceLevelLeaderboard(key);
    co_return read;
}

// The cooldown knows only `key`, so queries that differ in order or limit need different keys, or
// one would send the other to the cache.
wd::Task<FireStoreManager::QueryRead> FireStoreManager::Query(std::string key, std::string collection, std::string orderBy,
                                                              int limit) {
    QueryRead read;
    read.source = GetSourceFirestore(key);
    auto first = wd::Cloud::database().query(collection, orderBy, limit, read.source);
    co_await first.whenDone();
    if (first.isSucceeded()) {
        read.documents = first.result();
    } else {
        read.source = wd::ReadSource::Default;
        auto second = wd::Cloud::database().query(collection, orderBy, limit, read.source);
        co_await second.whenDone();
        if (!second.isSucceeded()) {
            wd::Log::error("Query " + collection + " failed: " + second.errorMessage());
            throw wd::TaskError(NetworkFailMessage);
        }
        read.documents = second.result();
    }
    if (read.source != wd::ReadSource::Cache) CooldownSourceLevelLeaderboard(key);
    co_return read;
}
