#pragma once
#include "platform/cloud/CloudConnection.h"
#include "platform/cloud/CloudTypes.h"
#include "platform/cloud/LocalDocumentCache.h"
#include "platform/core/Task.h"

#include <memory>
#include <vector>

namespace wd {

// The cloud document database as the game uses it: documents by path ("collection/id/..."), add
// with a server-chosen id, set, update of fields, server-side transforms, delete, read one, and
// queries ordered by one field descending with a limit. Every task completes on the main thread;
// a failed one carries the reason as its error message. Reads keep the local cache current.
class CloudDatabase {
public:
    CloudDatabase(CloudConnection& connection, std::unique_ptr<LocalDocumentCache> cache)
        : connection_(connection), cache_(std::move(cache)) {}

    // Adds a document to `collection` and answers its new id.
    Task<std::string> add(std::string collection, nlohmann::json fields);
    // Writes the whole document (creating or replacing it).
    Task<> set(std::string path, nlohmann::json fields);
    // Changes single fields of an existing document.
    Task<> update(std::string path, nlohmann::json fields);
    // Field changes and transforms applied by the server in one step; answers the new document.
    Task<DocumentSnapshot> transform(std::string path, std::vector<FieldTransform> transforms, bool createIfMissing = false,
                                     nlohmann::json fields = nlohmann::json::object());
    Task<> remove(std::string path);

    // Default: the server, or the cache when the server cannot be reached. Cache: the cache only,
    // failing when the document was never read on this device.
    Task<DocumentSnapshot> get(std::string path, ReadSource source = ReadSource::Default);
    Task<std::vector<DocumentSnapshot>> query(std::string collection, std::string orderBy, int limit,
                                              ReadSource source = ReadSource::Default);

    LocalDocumentCache* cache() { return cache_.get(); }
    void setCache(std::unique_ptr<LocalDocumentCache> cache) { cache_ = std::move(cache); }

private:
    Task<HttpResponse> send(const std::string& method, const std::string& target, const nlohmann::json& body);
    std::optional<DocumentSnapshot> cachedDocument(const std::string& path);
    std::optional<std::vector<DocumentSnapshot>> cachedQuery(const std::string& key);
    DocumentSnapshot remember(const nlohmann::json& document);

    CloudConnection& connection_;
    std::unique_ptr<LocalDocumentCache> cache_;
};

} // namespace wd
