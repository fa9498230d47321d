/*
 * Stores each custom level as one file in a single folder and reads them back, leaving the byte
 * format to EditorMapFormat and the file access to AtomicFile. Saving corrects the name, makes
 * sure the folder exists, builds the bytes and only then writes. Loading the whole folder calls
 * the single-file loader for each level and absorbs its exceptions, whereas a direct caller of
 * that loader has to catch them.
 */
#include "editor/LevelEditorManager.h"

#include <filesystem>
#include <stdexcept>

#include "editor/EditorMapFormat.h"
#include "editor/FinishedRunMark.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/CorrectName.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"

namespace fs = std::filesystem;

std::string LevelEditorManager::LevelsFolder() { return wd::DataFolder::path() + "/CustomLevels"; }

bool LevelEditorManager::Check() {
    std::string error;
    if (wd::AtomicFile::ensureDirectory(LevelsFolder(), &error)) return true;
    wd::Log::error("Cannot create the levels folder " + LevelsFolder() + ": " + error);
    return false;
}

std::string LevelEditorManager::CorrectName(std::string_view text) { return wd::CorrectName(text); }

std::string LevelEditorManager::GetLocalLevelPath(const std::string& name, const std::string& ext) {
    return LevelsFolder() + "/" + name + "." + ext;
}

// Corrects the name itself, so it accepts the name as the player typed it; the path builder does
// not.
bool LevelEditorManager::CheckLevelExist(const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(GetLocalLevelPath(CorrectName(name), "lvl"), ec);
}

bool LevelEditorManager::SaveLevel(const EditorMap& level, LevelSaveFailure* why) {
    auto fail = [why](LevelSaveFailure failure) {
        if (why) *why = failure;
        return false;
    };
    // Cleared up front so that a caller reusing the variable does not see the cause of an earlier
    // failure after a success.
    if (why) *why = LevelSaveFailure::None;
    std::string name = CorrectName(level.mapName.str());
    if (name.empty()) {
        wd::Log::error("SAVE LEVEL failed: the name \"" + level.mapName.str() + "\" has no letters or digits");
        return fail(LevelSaveFailure::BadName);
    }
    // A folder that cannot be made is one the game may not write to.
    if (!Check()) return fail(LevelSaveFailure::NotAllowed);
    std::string bytes;
    // The whole level is turned into bytes before the file is touched, so a level that cannot be
    // serialised leaves the saved one alone.
    try {
        bytes = EditorMapFormat::write(level);
    } catch (const std::exception& e) {
        wd::Log::error("SAVE LEVEL " + name + " failed: " + e.what());
        return fail(LevelSaveFailure::Other);
    }
    std::string error;
    int errorNumber = 0;
    if (!wd::AtomicFile::write(GetLocalLevelPath(name, "lvl"), bytes, &error, &errorNumber)) {
        wd::Log::error("SAVE LEVEL " + name + " failed: " + error);
        return fail(levelSaveFailureOf(errorNumber));
    }
    wd::Log::debug("SAVE LEVEL " + name);
    return true;
}

void LevelEditorManager::DeleteLevel(const std::string& name) {
    // The mark goes first and regardless of whether the level file exists, so that a leftover mark
    // is cleared as well.
    FinishedRunMark::Remove(name);
    if (!CheckLevelExist(name)) return;
    std::string corrected = CorrectName(name);
    std::error_code ec;
    // A false result without an error code means the file was already gone, which counts as
    // deleted.
    if (!fs::remove(GetLocalLevelPath(corrected, "lvl"), ec) && ec) {
        wd::Log::error("DELETE LEVEL " + corrected + " failed: " + ec.message());
        return;
    }
    wd::Log::debug("DELETE LEVEL " + corrected);
}

std::vector<EditorMap> LevelEditorManager::LoadLevels() {
    std::vector<EditorMap> levels;
    if (!Check()) return levels;
    std::error_code ec;
    // Both the constructor and the increment report through the error code instead of throwing. An
    // error ends the loop, and the levels read up to then are still returned.
    for (fs::directory_iterator it(LevelsFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // Kept apart from the loop's own error code, so that one entry whose type cannot be
        // determined is skipped without ending the listing.
        std::error_code typeError;
        if (path.extension() != ".lvl" || !it->is_regular_file(typeError)) continue;
        try {
            levels.push_back(LoadLevel(path.string()));
        } catch (const std::exception& e) {
            wd::Log::error("LOAD LEVEL skipped " + path.filename().string() + ": " + e.what());
        }
    }
    if (ec) wd::Log::error("Cannot list the levels folder: " + ec.message());
    return levels;
}

EditorMap LevelEditorManager::LoadLevel(const std::string& path) {
    wd::Log::debug("LOAD LEVEL " + fs::path(path).stem().string());
    std::string error;
    auto bytes = wd::AtomicFile::read(path, &error, kMaxLevelBytes);
    if (!bytes) throw std::runtime_error("cannot read " + path + ": " + error);
    return EditorMapFormat::read(*bytes);
}

// Does the same read and parse as LoadLevel but throws the result away, and answers a bad file
// with false and no log entry.
bool LevelEditorManager::CheckLevelPathIsValid(const std::string& path) {
    std::string error;
    auto bytes = wd::AtomicFile::read(path, &error, kMaxLevelBytes);
    if (!bytes) return false;
    try {
        EditorMapFormat::read(*bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
