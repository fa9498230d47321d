/*
 * Holds the process-wide connection, database and file store in one lazily built static state. The
 * accessors hand out references into it, and switching the cloud on or off edits that state in
 * place rather than rebuilding it.
 */
#include "platform/cloud/Cloud.h"

#include "platform/base/Log.h"

#include <memory>

namespace wd {

namespace {
// The database and the storage refer to connection, so it is declared first and destroyed last.
struct CloudState {
    CloudConnection connection;
    std::unique_ptr<CloudDatabase> database;
    std::unique_ptr<CloudStorage> storage;
};

CloudState& state() {
    static CloudState s;
    if (!s.database) {
        s.database = std::make_unique<CloudDatabase>(s.connection, nullptr);
        s.storage = std::make_unique<CloudStorage>(s.connection);
    }
    return s;
}
} // namespace

void Cloud::configure(const std::string& baseUrl, const std::string& cacheFile) {
    auto& s = state();
    s.connection.baseUrl = baseUrl;
    std::unique_ptr<LocalDocumentCache> cache;
    if (!cacheFile.empty()) {
        std::string error;
        // A cache that fails to open is logged and left null; the connection stays configured and
        // server reads still work.
        cache = LocalDocumentCache::open(cacheFile, &error);
        if (!cache) Log::error("Cloud cache unavailable (" + error + "); reads from the cache will fail");
    }
    // The same database object stays: operations still in flight keep a valid owner.
    s.database->setCache(std::move(cache));
}

void Cloud::disable() {
    auto& s = state();
    // An empty base URL is what makes enabled() false; the device token stays set.
    s.connection.baseUrl.clear();
    s.database->setCache(nullptr);
}

bool Cloud::enabled() { return state().connection.enabled(); }
CloudConnection& Cloud::connection() { return state().connection; }
CloudDatabase& Cloud::database() { return *state().database; }
CloudStorage& Cloud::storage() { return *state().storage; }

} // namespace wd
