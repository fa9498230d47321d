/*
 * Stores an upload as database rows while its bytes arrive, then turns them into a file by
 * changing a reference. The constructor inserts the `uploads` row, `append` adds numbered
 * `file_pieces` rows under the same id, and `commit` deletes the first and writes the id into the
 * `files` row. Once `open_` is false, `append` and `commit` throw and `abandon` does nothing. The
 * counters have no lock, so calls on one upload must not overlap.
 */
#include "server/cloud/FileUpload.h"

#include "server/cloud/ApiError.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/FileService.h"
#include "server/cloud/LevelFolder.h"
#include "server/cloud/ReplayFolder.h"

#include <algorithm>

namespace wd::cloud {

FileUpload::FileUpload(Database& db, Target target, Terms terms, std::string id, std::atomic<size_t>& peak)
    : db_(db), target_(std::move(target)), terms_(std::move(terms)), id_(std::move(id)), peak_(peak) {
    db_.transaction([&](SqlConnection& c) {
        c.query("INSERT INTO uploads (id, path, started_at) VALUES (?, ?, ?)", {id_, target_.path, nowMicros()});
    });
}

FileUpload::~FileUpload() { abandon(); }

void FileUpload::append(std::string_view bytes) {
    if (!open_) throw ApiError(500, "Upload already finished");
    const uint64_t limit = std::min<uint64_t>(target_.maxBytes, FileService::kMaxFileBytes);
    // Subtracting from the limit avoids an unsigned sum that could wrap: with a limit of 100 and
    // 90 stored, 10 more bytes pass and 11 are refused.
    if (bytes.size() > limit - std::min<uint64_t>(size_, limit)) throw ApiError(413, "File too large");
    if (int64_t(size_ + bytes.size()) > terms_.allowance.bytes) throw terms_.allowance.refusal;
    // A failed exchange reloads `held`, so the loop ends once this size is in or another upload
    // has set one at least as large.
    for (size_t held = peak_.load(); bytes.size() > held && !peak_.compare_exchange_weak(held, bytes.size());) {}
    for (size_t at = 0; at < bytes.size(); at += FileService::kPieceBytes) {
        std::string_view piece = bytes.substr(at, FileService::kPieceBytes);
        db_.transaction([&](SqlConnection& c) {
            c.query("INSERT INTO file_pieces (upload, seq, data) VALUES (?, ?, ?)", {id_, pieces_, SqlBlob{std::string(piece)}});
        });
        // Counted after the insert's transaction returns, so a throw leaves both counters at what
        // was stored.
        ++pieces_;
        size_ += piece.size();
    }
}

void FileUpload::commit() {
    if (!open_) throw ApiError(500, "Upload already finished");
    try {
        db_.transaction([&](SqlConnection& c) {
            int64_t now = nowMicros();
            Database::lockKey(c, LevelFolder::lockKey(target_.user));
            Database::lockKey(c, target_.folder);
            if (target_.kind == Kind::Replay)
                ReplayFolder::requireWritable(c, target_.replayCode, target_.fileName, target_.user);
            else if (LevelFolder::requireWritable(c, target_.levelId, target_.user, now) == LevelFolder::State::Reservable)
                LevelFolder::reserve(c, target_.levelId, target_.user, now, terms_.reservationMicros);
            // Gone when the upload outlived the sweep of abandoned ones: its pieces went with it.
            if (c.query("DELETE FROM uploads WHERE id = ? RETURNING id", {id_}).empty())
                throw ApiError(408, "Upload took too long");
            // Read before the upsert, which overwrites the old upload id needed to find the
            // replaced pieces.
            auto previous = c.query("SELECT upload FROM files WHERE path = ?", {target_.path});
            c.query("INSERT INTO files (path, owner, content_type, metadata, data, size, created_at, upload) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                    "ON CONFLICT (path) DO UPDATE SET content_type = excluded.content_type, "
                    "metadata = excluded.metadata, data = excluded.data, size = excluded.size, "
                    "created_at = excluded.created_at, upload = excluded.upload",
                    {target_.path, target_.user, target_.contentType, target_.metadata, SqlBlob{}, int64_t(size_), now, id_});
            if (!previous.empty() && previous[0][0]) c.query("DELETE FROM file_pieces WHERE upload = ?", {*previous[0][0]});
            terms_.quota.charge(c, target_.user, target_.address, int64_t(size_), now);
        });
    } catch (...) {
        // `open_` is still true here, so this deletes the pieces in a transaction of its own;
        // being noexcept, it cannot replace the error rethrown below.
        abandon();
        throw;
    }
    // Without this the destructor would delete the pieces the file now refers to.
    open_ = false;
}

void FileUpload::abandon() noexcept {
    if (!open_) return;
    // Cleared first, so a failed cleanup is not tried again by the destructor.
    open_ = false;
    try {
        db_.transaction([&](SqlConnection& c) {
            c.query("DELETE FROM file_pieces WHERE upload = ?", {id_});
            c.query("DELETE FROM uploads WHERE id = ?", {id_});
        });
    } catch (...) {
        // The database is unreachable: the sweep of abandoned uploads removes the pieces later.
    }
}

} // namespace wd::cloud
