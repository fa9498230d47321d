#pragma once
#include "platform/cloud/CloudConnection.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudStorage.h"

#include <string>

namespace wd {

// The process's cloud: one connection, one document database (with its local cache) and one file
// store. Until `configure` is called (or after `disable`) every operation fails at once.
class Cloud {
public:
    // `cacheFile`: the SQLite file of the local document cache; empty keeps no cache.
    static void configure(const std::string& baseUrl, const std::string& cacheFile);
    static void disable();
    static bool enabled();
    static CloudConnection& connection();
    static CloudDatabase& database();
    static CloudStorage& storage();
};

} // namespace wd
