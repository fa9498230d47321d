/*
 * Takes files in through a checked upload and hands them out piece by piece from the database. An
 * upload passes the path, type, metadata, ownership and quota checks before a FileUpload is
 * created, which then receives the bytes and must be committed. Reading first looks up the file's
 * row, then fetches pieces by the upload id found there, each in its own connection call, so a
 * replacement in between shows up as a missing piece. The folder helpers run inside the caller's
 * transaction, while the sweeps open their own.
 */
#include "server/cloud/FileService.h"

#include "server/cloud/DocumentPath.h"
#include "server/cloud/DocumentRules.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/LevelFolder.h"
#include "server/cloud/ReplayFolder.h"
#include "server/cloud/Secrets.h"

#include <limits>

namespace wd::cloud {

using nlohmann::json;

namespace {
std::vector<std::string> checkedPath(const std::string& path) {
    std::string error;
    auto segments = parseFilePath(path, &error);
    if (!segments) throw ApiError(400, error);
    return *segments;
}

// Gives the exclusive end of a key range covering all paths that start with the prefix. The prefix
// must not be empty; callers pass one ending in a slash, which becomes '0'.
std::string upperBound(std::string prefix) {
    prefix.back() = char(prefix.back() + 1);
    return prefix;
}
} // namespace

// Runs the checks that need no database first, so a malformed request is refused before a
// connection is used. The order also decides which error a client sees when several apply.
std::unique_ptr<FileUpload> FileService::beginUpload(const Caller& caller, const std::string& path,
                                                     const std::string& contentType, const json& metadata,
                                                     std::optional<uint64_t> announcedBytes) {
    auto segments = checkedPath(path);
    const std::string& user = caller.requireUser();
    bool replay = segments.size() == 3 && segments[0] == "replays";
    if (replay && !ReplayFolder::isCode(segments[1])) throw ApiError(404, "No replay is shared under this code");
    if (!replay && (segments.size() != 3 || segments[0] != "level_editor" || !isGuid(segments[1])))
        throw ApiError(403, "Files are stored only under level_editor/{level id}/ and replays/{code}/");
    const char* expectedType = nullptr;
    uint64_t maxBytes = kMaxFileBytes;
    if (replay) {
        expectedType = segments[2] == ReplayFolder::kReplayFile    ? kReplayType
                       : segments[2] == ReplayFolder::kSummaryFile ? kSummaryType
                                                                   : nullptr;
        // An unknown name gets the summary limit here, which has no effect because the next check
        // refuses it.
        maxBytes = segments[2] == ReplayFolder::kReplayFile ? ReplayFolder::kMaxReplayBytes : ReplayFolder::kMaxSummaryBytes;
        if (!expectedType) throw ApiError(403, "A replay's folder holds replay.rpl and replay.add only");
    } else {
        expectedType = segments[2] == "level_data.lvl"    ? "level/online_level"
                       : segments[2] == "level_image.png" ? "image/png"
                                                          : nullptr;
        if (!expectedType) throw ApiError(403, "A level folder holds level_data.lvl and level_image.png only");
    }
    if (contentType != expectedType) throw ApiError(400, std::string("Content type must be ") + expectedType);
    // The announced size is optional, so this is only an early refusal; the limit also goes into
    // the target for the upload itself.
    if (announcedBytes && *announcedBytes > maxBytes) throw ApiError(413, "File too large");
    // Bounds the raw text to 16 pairs of at most 64 + 1024 bytes, 17408 in total. Keys are not
    // compared with each other, so a repeated key is kept in its place.
    if (!metadata.is_array() || metadata.size() > 16) throw ApiError(400, "Metadata must be a short list of pairs");
    for (const auto& pair : metadata) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            throw ApiError(400, "Metadata entries are [key, value] strings");
        const auto& key = pair[0].get_ref<const std::string&>();
        const auto& value = pair[1].get_ref<const std::string&>();
        if (key.empty() || key.size() > 64 || value.size() > 1024 || !isCleanText(key, true) || !isCleanText(value, false))
            throw ApiError(400, "Metadata entry too long or not text");
    }
    // Filled in as for a level; the replay branch below then replaces the folder and kind and
    // clears the level id.
    FileUpload::Target target{path,           LevelFolder::folder(segments[1]), segments[1], user, caller.address, contentType,
                              metadata.dump()};
    target.maxBytes = maxBytes;
    if (replay) {
        target.kind = FileUpload::Kind::Replay;
        target.folder = ReplayFolder::folder(segments[1]);
        target.levelId.clear();
        target.replayCode = segments[1];
        target.fileName = segments[2];
    }
    // Refused at once when plainly not the caller's or past a quota, so nothing is stored for
    // nothing; the commit checks again under the folder's lock.
    std::optional<StorageAllowance> allowance;
    db_.withConnection([&](SqlConnection& c) {
        int64_t now = nowMicros();
        if (replay) ReplayFolder::requireWritable(c, target.replayCode, target.fileName, user);
        else LevelFolder::requireWritable(c, target.levelId, user, now);
        // The size of the caller's own file at this path, or 0 when there is none, goes to the
        // quota because this upload would replace it.
        auto replacing = c.query("SELECT size FROM files WHERE path = ? AND owner = ?", {path, user});
        allowance = quota_.allowance(c, user, caller.address, replacing.empty() ? 0 : toInt(replacing[0][0]), now);
    });
    // The allowance brings its own error to throw. Without an announced size nothing is compared
    // here, and the allowance travels on to the upload in its terms.
    if (announcedBytes && *announcedBytes > uint64_t(allowance->bytes)) throw allowance->refusal;
    // Every upload gets a new id, under which its pieces are read, so old and new contents of one
    // path stay apart.
    return std::make_unique<FileUpload>(db_, std::move(target),
                                        FileUpload::Terms{quota_, std::move(*allowance), reservationMicros_},
                                        "u:" + Secrets::newId(24), peakPiece_);
}

// Passes the real size as the announced one, so the smaller replay limits and the quota apply
// before any byte is appended. If appending throws, the commit is never reached.
json FileService::put(const Caller& caller, const std::string& path, const std::string& contentType, const json& metadata,
                      std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes) throw ApiError(413, "File too large");
    auto upload = beginUpload(caller, path, contentType, metadata, bytes.size());
    upload->append(bytes);
    upload->commit();
    return info(path);
}

json FileService::info(const std::string& path) {
    checkedPath(path);
    SqlRows rows;
    db_.withConnection(
        [&](SqlConnection& c) { rows = c.query("SELECT content_type, metadata, size FROM files WHERE path = ?", {path}); });
    if (rows.empty()) throw ApiError(404, "File not found");
    return json{
        {"path", path}, {"contentType", *rows[0][0]}, {"metadata", json::parse(*rows[0][1])}, {"size", std::stoll(*rows[0][2])}};
}

// Collects pieces until the recorded size is reached: a 600 KiB file in 256 KiB pieces takes three
// reads. A missing piece gives nothing rather than a truncated file, and an empty file returns
// without reading any.
std::optional<StoredFile> FileService::read(const std::string& path) {
    auto opened = open(path);
    if (!opened) return std::nullopt;
    StoredFile file{opened->contentType, {}};
    FileReader reader(*opened, *this);
    while (file.bytes.size() < opened->size) {
        auto piece = reader.next();
        if (!piece) return std::nullopt;
        file.bytes += *piece;
    }
    return file;
}

std::optional<OpenedFile> FileService::open(const std::string& path) {
    checkedPath(path);
    std::optional<OpenedFile> file;
    db_.withConnection([&](SqlConnection& c) {
        auto rows = c.query("SELECT content_type, size, upload FROM files WHERE path = ?", {path});
        if (!rows.empty()) file = OpenedFile{path, *rows[0][0], uint64_t(toInt(rows[0][1])), rows[0][2].value_or("")};
    });
    return file;
}

// Looks up by upload id and not by path, so a reader that opened the file earlier cannot receive
// pieces of its replacement.
std::optional<std::string> FileService::readPiece(const OpenedFile& file, int64_t index) {
    std::optional<std::string> piece;
    db_.withConnection([&](SqlConnection& c) {
        auto rows = c.query("SELECT data FROM file_pieces WHERE upload = ? AND seq = ?", {file.upload, index});
        if (!rows.empty() && rows[0][0]) piece = std::move(*rows[0][0]);
    });
    return piece;
}

void FileService::sweepAbandonedUploads(int64_t beforeMicros) {
    db_.transaction([&](SqlConnection& c) {
        // Pieces go first, because they are found through the upload rows; deleting those rows
        // first would leave the pieces behind.
        c.query("DELETE FROM file_pieces WHERE upload IN (SELECT id FROM uploads WHERE started_at < ?)", {beforeMicros});
        c.query("DELETE FROM uploads WHERE started_at < ?", {beforeMicros});
    });
}

void FileService::sweepExpiredReservations(int64_t now) {
    db_.transaction([&](SqlConnection& c) { LevelFolder::sweepExpired(c, now, std::numeric_limits<int64_t>::max()); });
}

// Moves on even when nothing was found, so a failed piece is not tried again; reading from the
// start takes a new reader.
std::optional<std::string> FileReader::next() { return files_.readPiece(file_, piece_++); }

// Counts files of other owners, so a folder without files also gives true.
bool FileService::folderOwnedBy(SqlConnection& c, const std::string& folder, const std::string& user) {
    // The slash keeps a folder from matching longer names that begin the same way, such as "x/ab"
    // for "x/a".
    std::string prefix = folder + "/";
    auto rows =
        c.query("SELECT COUNT(*) FROM files WHERE path >= ? AND path < ? AND owner <> ?", {prefix, upperBound(prefix), user});
    return toInt(rows[0][0]) == 0;
}

void FileService::removeFolder(SqlConnection& c, const std::string& folder) {
    std::string prefix = folder + "/";
    // The file rows are the only link used here to reach the pieces, so they must still exist when
    // the pieces are deleted. Both statements need the caller's transaction to take effect
    // together.
    c.query("DELETE FROM file_pieces WHERE upload IN (SELECT upload FROM files WHERE path >= ? AND path < ?)",
            {prefix, upperBound(prefix)});
    c.query("DELETE FROM files WHERE path >= ? AND path < ?", {prefix, upperBound(prefix)});
}

} // namespace wd::cloud
