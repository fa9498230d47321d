#pragma once
#include "platform/cloud/CloudConnection.h"
#include "platform/core/Task.h"

#include <string>
#include <utility>
#include <vector>

namespace wd {

// The cloud file store: files under slash-separated paths with a content type and ordered string
// metadata. Readers ask for a download URL and fetch it with a plain GET (HttpClient::download).
class CloudStorage {
public:
    using Metadata = std::vector<std::pair<std::string, std::string>>;

    explicit CloudStorage(CloudConnection& connection) : connection_(connection) {}

    Task<> upload(std::string path, std::string bytes, std::string contentType, Metadata metadata);
    // An http(s) URL for the file; fails when there is no such file.
    Task<std::string> downloadUrl(std::string path);

private:
    CloudConnection& connection_;
};

} // namespace wd
