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

// A stored file opened for reading piece by piece.
struct OpenedFile {
    std::string path;
    std::string contentType;
    uint64_t size = 0;
    int64_t version = 0; // the write it belongs to: pieces of a later write are not mixed in
};

class FileService;

// Reads an opened file one stored piece at a time; a piece that is gone (the file was replaced or
// deleted meanwhile) gives nothing.
class FileReader {
public:
    FileReader(OpenedFile file, FileService& files) : file_(std::move(file)), files_(files) {}
    std::optional<std::string> next();

private:
    OpenedFile file_;
    FileService& files_;
    int64_t piece_ = 0;
};

// The file store: files under slash-separated paths with a content type and ordered string metadata,
// kept in the database so that several server processes share them. The game stores exactly two
// files per level: "level_editor/{guid}/level_data.lvl" and ".../level_image.png"; only those are
// accepted, only from a signed-in device, and a level's files belong to the device that wrote first.
class FileService {
public:
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
    // Files are stored and sent in pieces of this size, so no transfer holds a whole file.
    static constexpr size_t kPieceBytes = 256 * 1024;

    explicit FileService(Database& db) : db_(db) {}

    // `metadata` is an array of [key, value] string pairs, kept in order.
    nlohmann::json put(const Caller& caller, const std::string& path, const std::string& contentType,
                       const nlohmann::json& metadata, std::string bytes);
    // Path, content type, metadata and size; 404 when absent.
    nlohmann::json info(const std::string& path);
    std::optional<StoredFile> read(const std::string& path);
    std::optional<OpenedFile> open(const std::string& path);
    // Piece `index` of the write `file.version`; nothing when that write is no longer stored.
    std::optional<std::string> readPiece(const OpenedFile& file, int64_t index);

    // Inside a transaction: true when no file under `folder` + "/" belongs to anyone but `user`.
    static bool folderOwnedBy(SqlConnection& c, const std::string& folder, const std::string& user);
    static void removeFolder(SqlConnection& c, const std::string& folder);

private:
    Database& db_;
};

} // namespace wd::cloud
