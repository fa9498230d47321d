#pragma once
#include "platform/cloud/CloudTypes.h"
#include "platform/core/Task.h"

#include <map>
#include <string>
#include <vector>

// The read-source throttle: a read answered by the server less than `timeCoolDown` seconds of
// unscaled time ago is answered from the local cache. Per process, not persisted; main thread only.
class FireStoreManager {
public:
    static inline std::map<std::string, float> mapFirestoreTime;
    static inline float timeCoolDown = 1800.0f;

    // The source for the next read of `key`.
    static wd::ReadSource GetSourceFirestore(const std::string& key);
    // Records that `key` was just fetched from the server.
    static void CooldownSourceLevelLeaderboard(const std::string& key);

    // The callers' pattern: read with the throttled source; if that fails, once more from the
    // server; if that fails too, fail with "Check your network connection". A read that was not
    // served by the cache source records the server fetch.
    struct DocumentRead {
        wd::DocumentSnapshot snapshot;
        wd::ReadSource source = wd::ReadSource::Default;
    };
    struct QueryRead {
        std::vector<wd::DocumentSnapshot> documents;
        wd::ReadSource source = wd::ReadSource::Default;
    };
    static wd::Task<DocumentRead> GetDocument(std::string key, std::string path);
    static wd::Task<QueryRead> Query(std::string key, std::string collection, std::string orderBy, int limit);

    static constexpr const char* NetworkFailMessage = "Check your network connection";
};
