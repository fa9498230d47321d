/*
 * Serves level files and preview pictures from a folder on this device, downloading a file only
 * when the local one is absent or fails its check. Both loaders work alike: build the path from
 * the document id, test the file there, call fetchChecked if needed, then hand out the result. The
 * local path comes from the id, but the store path comes from the record's LevelDataLocation.
 * Details of a failure go to the log, while the task carries just LoadFailMessage.
 */
#include "online/OnlineLevelCache.h"

#include "editor/LevelEditorManager.h"
#include "online/OnlineLevelData.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/HttpClient.h"
#include "platform/render/Picture.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// An id such as "../x" fails the check and gives an empty path, so it cannot lead out of the
// OnlineLevels folder. Callers must test for empty before using the result.
std::string cachePath(const wd::DocumentSnapshot& level, const char* file) {
    if (!OnlineLevelData::IsValidDocumentId(level.id())) return {};
    return wd::DataFolder::path() + "/OnlineLevels/" + level.id() + file;
}

// Downloads the store's file `storePath` to `path`: beside it first, kept only when `check`
// passes on it. False (logged) on any failure; an older file at `path` stays then.
wd::Task<bool> fetchChecked(std::string storePath, std::string path, std::function<bool(const std::string&)> check) {
    // Waits with whenDone and then looks at the outcome, so a missing URL becomes a logged false
    // rather than an exception.
    wd::Task<std::string> url = wd::Cloud::storage().downloadUrl(storePath);
    co_await url.whenDone();
    if (!url.isSucceeded() || url.result().empty()) {
        wd::Log::warning("Maybe Fail! no download URL for " + storePath + ": " + url.errorMessage());
        co_return false;
    }
    wd::Log::info("Download URL: " + url.result());
    // The temporary name is in the same folder as the target, so the rename below only has to swap
    // names, and a broken download never touches the older file.
    const std::string incoming = path + ".incoming";
    wd::HttpResponse answer = co_await wd::HttpClient::forEngine().download(url.result(), incoming);
    std::error_code ec;
    // The check runs only on a completed download; the log text then uses answer.ok() again to
    // tell a failed transfer from a file that did not pass.
    if (!answer.ok() || !check(incoming)) {
        wd::Log::warning("Maybe Fail! " + storePath + ": " +
                         (answer.ok() ? std::string("the file does not check") : wd::CloudConnection::failureText(answer)));
        fs::remove(incoming, ec);
        co_return false;
    }
    fs::rename(incoming, path, ec);
    if (ec) {
        // Logged before the remove, which reuses ec and would overwrite the reason the rename
        // failed.
        wd::Log::warning("Maybe Fail! cannot keep " + path + ": " + ec.message());
        fs::remove(incoming, ec);
        co_return false;
    }
    wd::Log::info("Maybe Done! " + storePath);
    co_return true;
}

std::string storeFolder(const wd::DocumentSnapshot& level) { return OnlineLevelData::FromSnapshot(level).LevelDataLocation; }

} // namespace

std::string OnlineLevelCache::GetOnlineLevelDataPath(const wd::DocumentSnapshot& level) {
    return cachePath(level, OnlineLevelData::LEVEL_DATA_FILE);
}
std::string OnlineLevelCache::GetOnlineLevelImagePath(const wd::DocumentSnapshot& level) {
    return cachePath(level, OnlineLevelData::LEVEL_IMAGE_FILE);
}

// Decodes the whole picture just to see whether it can be decoded; the pixels are dropped again.
bool OnlineLevelCache::IsValidPicture(const std::string& path) { return bool(wd::Picture::loadPng(path)); }

wd::Task<EditorMap> OnlineLevelCache::LoadOnlineLevelData(wd::DocumentSnapshot level) {
    const std::string path = GetOnlineLevelDataPath(level);
    if (path.empty()) throw wd::TaskError(LoadFailMessage);
    if (!LevelEditorManager::CheckLevelPathIsValid(path)) {
        const bool fetched =
            co_await fetchChecked(storeFolder(level) + OnlineLevelData::LEVEL_DATA_FILE, path,
                                  [](const std::string& p) { return LevelEditorManager::CheckLevelPathIsValid(p); });
        if (!fetched) throw wd::TaskError(LoadFailMessage);
    }
    // A file that passed the check can still fail to load, so any standard exception is logged and
    // replaced by the one message callers expect.
    try {
        co_return LevelEditorManager::LoadLevel(path);
    } catch (const std::exception& e) {
        wd::Log::warning(std::string("Load fail: ") + e.what());
        throw wd::TaskError(LoadFailMessage);
    }
}

wd::Task<std::string> OnlineLevelCache::LoadOnlineLevelImage(wd::DocumentSnapshot level) {
    const std::string path = GetOnlineLevelImagePath(level);
    if (path.empty()) throw wd::TaskError(LoadFailMessage);
    if (!IsValidPicture(path)) {
        const bool fetched = co_await fetchChecked(storeFolder(level) + OnlineLevelData::LEVEL_IMAGE_FILE, path, IsValidPicture);
        if (!fetched) throw wd::TaskError(LoadFailMessage);
    }
    // Gives back the path and not the picture, so the caller decodes the file itself.
    co_return path;
}
