/*
 * Makes and checks share codes and guards writes to and removal of a replay's folder. A share
 * exists exactly when its replay file has a row in `files`; the summary alone does not count. The
 * caller supplies the transaction, so check and change belong together.
 */
#include "server/cloud/ReplayFolder.h"

#include "server/cloud/ApiError.h"
#include "server/cloud/FileService.h"

#include <sodium.h>

#include <optional>

namespace wd::cloud {

namespace {
constexpr char kCodeLetters[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// Nothing means no share under this code, which callers answer with 404.
std::optional<std::string> replayOwner(SqlConnection& c, const std::string& code) {
    auto rows = c.query("SELECT owner FROM files WHERE path = ?", {ReplayFolder::folder(code) + "/" + ReplayFolder::kReplayFile});
    if (rows.empty()) return std::nullopt;
    return rows[0][0].value_or("");
}
} // namespace

std::string ReplayFolder::newCode() {
    std::string code(kCodeLength, ' ');
    // `sizeof` counts the closing zero, so 1 comes off: indexes run from 0 to 30.
    for (char& ch : code) ch = kCodeLetters[randombytes_uniform(sizeof kCodeLetters - 1)];
    return code;
}

bool ReplayFolder::isCode(const std::string& text) {
    if (text.size() != kCodeLength) return false;
    for (char ch : text)
        if (std::string_view(kCodeLetters).find(ch) == std::string_view::npos) return false;
    return true;
}

void ReplayFolder::requireWritable(SqlConnection& c, const std::string& code, const std::string& file, const std::string& user) {
    if (!FileService::folderOwnedBy(c, folder(code), user)) throw ApiError(403, "This replay belongs to another player");
    if (file == kSummaryFile && !replayOwner(c, code)) throw ApiError(404, "No replay is shared under this code");
}

void ReplayFolder::remove(SqlConnection& c, const std::string& code, const std::string& user) {
    auto owner = replayOwner(c, code);
    if (!owner) throw ApiError(404, "No replay is shared under this code");
    // Both the replay's row and the folder as a whole must be the caller's.
    if (*owner != user || !FileService::folderOwnedBy(c, folder(code), user)) throw ApiError(403, "Not your replay");
    FileService::removeFolder(c, folder(code));
}

} // namespace wd::cloud
