#pragma once
#include "server/cloud/Caller.h"
#include "server/cloud/Database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wd::cloud {

struct StoredFile {
    std::string contentType;
    std::string bytes;
};

// The file store: files under slash-separated paths with a content type and ordered string metadata,
// kept in the database so that several server processes share them. The game stores exactly two
// files per level: "level_editor/{guid}/level_data.lvl" and ".../level_image.png"; only those are
// accepted, only from a signed-in device, and a level's files belong to the device that wrote first.
class FileService {
public:
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;

    explicit FileService(Database& db) : db_(db) {}

    // `metadata` is an array of [key, value] string pairs, kept in order.
    nlohmann::json put(const Caller& caller, const std::string& path, const std::string& contentType,
                       const nlohmann::json& metadata, std::string bytes);
    // Path, content type, metadata and size; 404 when absent.
    nlohmann::json info(const std::string& path);
    std::optional<StoredFile> read(const std::string& path);

    // Inside a transaction: true when no file under `folder` + "/" belongs to anyone but `user`.
    static bool folderOwnedBy(SqlConnection& c, const std::string& folder, const std::string& user);
    static void removeFolder(SqlConnection& c, const std::string& folder);

private:
    Database& db_;
};

} // namespace wd::cloud
