#pragma once
#include "server/cloud/Database.h"
#include "server/cloud/StorageQuota.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace wd::cloud {

// One file upload stored while it arrives: each piece goes to the database under the upload's own
// id as soon as it is handed over, and the pieces become the file only in `commit`, one
// transaction that also drops the pieces of the file it replaces. An upload that is refused, cut
// off or simply dropped leaves nothing behind, and the previous file stays as it was.
class FileUpload {
public:
    // A level's folder follows `LevelFolder`, a shared replay's `ReplayFolder`.
    enum class Kind { Level, Replay };

    struct Target {
        std::string path;
        std::string folder; // "level_editor/{id}" or "replays/{code}", whose files belong to one player
        std::string levelId;
        std::string user;
        std::string address; // the player's, for the quotas of an address
        std::string contentType;
        std::string metadata; // the [key, value] pairs as JSON text
        Kind kind = Kind::Level;
        std::string replayCode, fileName; // a shared replay's
        uint64_t maxBytes = 8 << 20;      // the file's own size limit (413 past it)
    };

    // What the upload may take, and how long a new level's folder stays reserved for its uploader.
    struct Terms {
        const StorageQuota& quota;
        StorageAllowance allowance; // what was left when the upload began
        int64_t reservationMicros;
    };

    // Records the upload as arriving; `peak` is raised to the most bytes this upload is handed at once.
    FileUpload(Database& db, Target target, Terms terms, std::string id, std::atomic<size_t>& peak);
    ~FileUpload(); // abandons unless committed
    FileUpload(const FileUpload&) = delete;
    FileUpload& operator=(const FileUpload&) = delete;

    // Stores `bytes` as the next piece(s); 413 once the file would pass its size limit, the quota's
    // refusal once it would pass what the quotas left.
    void append(std::string_view bytes);
    // Makes the stored pieces the file: the folder's rules are checked again under its lock, a new
    // level's folder is reserved, and the bytes are counted against the quotas.
    void commit();
    // Removes whatever was stored; harmless when there is nothing left to remove.
    void abandon() noexcept;

    uint64_t size() const { return size_; }
    const std::string& path() const { return target_.path; }

private:
    Database& db_;
    Target target_;
    Terms terms_;
    std::string id_;
    std::atomic<size_t>& peak_;
    uint64_t size_ = 0;
    int64_t pieces_ = 0;
    bool open_ = true;
};

} // namespace wd::cloud
