#pragma once
#include "server/cloud/Caller.h"
#include "server/cloud/Database.h"
#include "server/cloud/FileUpload.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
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
    std::string upload; // the upload it serves: pieces of a later one are never mixed in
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

// How much the file store takes from whom, and how long a new level's folder waits for its document.
struct FileRules {
    StorageLimits limits;
    int64_t reservationMicros = 3600LL * 1000000;
};

// The file store: files under slash-separated paths with a content type and ordered string metadata,
// kept in the database so that several server processes share them. The game stores exactly two
// files per level: "level_editor/{guid}/level_data.lvl" and ".../level_image.png", and two per
// shared replay: "replays/{code}/replay.rpl" and ".../replay.add"; only those are accepted, only
// from a signed-in device, only in a folder `LevelFolder` or `ReplayFolder` lets it write, and
// only within the quotas of `StorageQuota`.
class FileService {
public:
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr const char* kReplayType = "replay/rpl";
    static constexpr const char* kSummaryType = "replay/add";
    // Files are stored and sent in pieces of this size, so no transfer holds a whole file.
    static constexpr size_t kPieceBytes = 256 * 1024;

    // Uploads that have not finished after this long are gone for good (a request's deadline is
    // seconds): their pieces are swept away.
    static constexpr int64_t kAbandonedAfterMicros = 3600LL * 1000000;

    explicit FileService(Database& db, FileRules rules = {})
        : db_(db), quota_(rules.limits), reservationMicros_(rules.reservationMicros) {}

    // Checks the path, content type and `metadata` (an array of [key, value] string pairs, kept in
    // order), that the caller may write there and that the quotas leave room for `announcedBytes`
    // (when the request says), then opens an upload to stream the bytes into.
    std::unique_ptr<FileUpload> beginUpload(const Caller& caller, const std::string& path, const std::string& contentType,
                                            const nlohmann::json& metadata,
                                            std::optional<uint64_t> announcedBytes = std::nullopt);
    // A whole file at once, through an upload.
    nlohmann::json put(const Caller& caller, const std::string& path, const std::string& contentType,
                       const nlohmann::json& metadata, std::string_view bytes);
    // Path, content type, metadata and size; 404 when absent.
    nlohmann::json info(const std::string& path);
    std::optional<StoredFile> read(const std::string& path);
    std::optional<OpenedFile> open(const std::string& path);
    // Piece `index` of the upload `file.upload`; nothing when that upload is no longer stored.
    std::optional<std::string> readPiece(const OpenedFile& file, int64_t index);
    // Removes the pieces of uploads started before `beforeMicros` that never finished (a crash).
    void sweepAbandonedUploads(int64_t beforeMicros);
    // Removes every level folder whose upload reservation ran out before `nowMicros`.
    void sweepExpiredReservations(int64_t nowMicros);
    // The most bytes one upload has been handed at once (what a transfer holds in memory).
    size_t peakUploadPieceBytes() const { return peakPiece_; }

    // Inside a transaction: true when no file under `folder` + "/" belongs to anyone but `user`.
    static bool folderOwnedBy(SqlConnection& c, const std::string& folder, const std::string& user);
    static void removeFolder(SqlConnection& c, const std::string& folder);

private:
    Database& db_;
    StorageQuota quota_;
    int64_t reservationMicros_;
    std::atomic<size_t> peakPiece_{0};
};

} // namespace wd::cloud
