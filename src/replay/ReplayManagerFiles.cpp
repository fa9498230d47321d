/*
 * Stores, finds, loads and deletes replays and their summaries in the data folder. Saving,
 * checking, loading and deleting correct the name first, so different spellings that correct to
 * one name share the same files. Loading separates two outcomes: a file that does not exist gives
 * an empty result, and one that cannot be read throws. Saving works through ".saving" copies that
 * are renamed into place, the summary before the replay.
 */
#include "replay/ReplayManager.h"

#include <filesystem>
#include <stdexcept>

#include "platform/base/AtomicFile.h"
#include "platform/base/CorrectName.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"

namespace fs = std::filesystem;

namespace {

// An error while looking counts as no such file instead of throwing, and a folder with that name
// does not count.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool removeFile(const std::string& path, std::string* error) {
    std::error_code ec;
    // remove returns false without an error when nothing was there, and that counts as success:
    // SaveReplay and DeleteReplay need not check for a summary first.
    if (fs::remove(path, ec) || !ec) return true;
    *error = ec.message();
    return false;
}

bool renameFile(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    // Replaces a file already at `to`, which is how a staged file takes over the old name.
    fs::rename(from, to, ec);
    if (!ec) return true;
    *error = ec.message();
    return false;
}

std::string readFile(const std::string& path) {
    std::string error;
    auto bytes = wd::AtomicFile::read(path, &error, ReplayManager::kMaxReplayBytes);
    if (!bytes) throw std::runtime_error("cannot read " + path + ": " + error);
    return *bytes;
}

} // namespace

std::string ReplayManager::CorrectName(std::string_view text) { return wd::CorrectName(text); }

std::string ReplayManager::ReplayPath(const std::string& correctedName, const char* extension) {
    return wd::DataFolder::path() + "/" + correctedName + extension;
}

bool ReplayManager::CheckReplayExist(const std::string& name) { return exists(ReplayPath(CorrectName(name), ".rpl")); }

bool ReplayManager::CheckReplayAdditionalDataExist(const std::string& name) {
    return exists(ReplayPath(CorrectName(name), ".add"));
}

bool ReplayManager::SaveReplay(const std::string& name, const ::Replay& replay, const DismountData* additionalData) {
    std::string corrected = CorrectName(name);
    std::string replayBytes, dataBytes;
    // Both are turned into bytes in memory first, so a conversion that throws leaves the disk
    // untouched.
    try {
        replayBytes = ReplayFormat::write(replay);
        if (additionalData) dataBytes = DismountDataFormat::write(*additionalData);
    } catch (const std::exception& e) {
        wd::Log::error("SAVE REPLAY " + corrected + " failed: " + e.what());
        return false;
    }
    const std::string rplPath = ReplayPath(corrected, ".rpl"), addPath = ReplayPath(corrected, ".add");
    const std::string rplStaged = rplPath + ".saving", addStaged = addPath + ".saving";
    std::string error, ignored;
    auto fail = [&](const std::string& what) {
        // Clean-up errors go to `ignored`, so the logged `error` still names the first cause.
        removeFile(rplStaged, &ignored);
        removeFile(addStaged, &ignored);
        wd::Log::error("SAVE REPLAY " + corrected + " failed " + what + ": " + error);
        return false;
    };
    // Both files are written in full beside the old ones before either old one is touched.
    if (!wd::AtomicFile::write(rplStaged, replayBytes, &error)) return fail("to write the replay");
    if (additionalData && !wd::AtomicFile::write(addStaged, dataBytes, &error)) return fail("to write its summary");
    // The summary goes first: should it fail, the earlier replay and its own summary are as they were.
    if (additionalData ? !renameFile(addStaged, addPath, &error) : !removeFile(addPath, &error))
        return fail(additionalData ? "to store its summary" : "to remove an older summary");
    if (!renameFile(rplStaged, rplPath, &error)) {
        // The summary just stored describes the replay that could not be stored.
        removeFile(addPath, &ignored);
        return fail("to store the replay");
    }
    wd::Log::debug("SAVE REPLAY " + corrected);
    return true;
}

std::optional<::Replay> ReplayManager::LoadReplay(const std::string& name) {
    std::string corrected = CorrectName(name);
    std::string path = ReplayPath(corrected, ".rpl");
    if (!exists(path)) return std::nullopt;
    wd::Log::debug("LOAD REPLAY " + corrected);
    return ReplayFormat::read(readFile(path));
}

std::optional<DismountData> ReplayManager::LoadReplayAdditionalData(const std::string& name) {
    std::string corrected = CorrectName(name);
    std::string path = ReplayPath(corrected, ".add");
    if (!exists(path)) return std::nullopt;
    wd::Log::debug("LOAD REPLAY ADDITIONAL DATA " + corrected);
    return DismountDataFormat::read(readFile(path));
}

std::vector<std::string> ReplayManager::LoadReplaysNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error-code forms a missing folder gives an empty list, and an error midway ends it
    // with the names found so far.
    for (fs::directory_iterator it(wd::DataFolder::path(), ec), end; !ec && it != end; it.increment(ec)) {
        // Staged files are passed over, since the extension of "run.rpl.saving" is ".saving". A
        // failed type check skips that entry alone, because it has its own error code.
        std::error_code typeError;
        if (it->path().extension() == ".rpl" && it->is_regular_file(typeError)) names.push_back(it->path().stem().string());
    }
    return names;
}

void ReplayManager::DeleteReplay(const std::string& name) {
    std::string corrected = CorrectName(name);
    std::string path = ReplayPath(corrected, ".rpl");
    if (!exists(path)) return;
    std::string error;
    // The summary goes only after its replay is gone, so a replay that cannot be removed keeps it.
    if (!removeFile(path, &error) || !removeFile(ReplayPath(corrected, ".add"), &error)) {
        wd::Log::error("DELETE REPLAY " + corrected + " failed: " + error);
        return;
    }
    wd::Log::debug("DELETE REPLAY " + corrected);
}
