/*
 * Keeps the player's levels in memory in step with the level files on disk. The first wake copies
 * the demo levels to disk and then loads the whole folder, so copied demos reach the list like any
 * other level. Levels are held by shared pointer, and the list and currentEditorMap may point at
 * the same one, so a level is recognised by its pointer and a rename shows in both. Operations
 * that touch a file change the list or the name only after the save has succeeded.
 */
#include "editor/EditorModeData.h"

#include <algorithm>
#include <filesystem>

#include "editor/FinishedRunMark.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/core/Prefab.h"
#include "platform/store/PreferenceStore.h"

namespace fs = std::filesystem;

EditorModeData* EditorModeData::ensure(const std::string& demoFolder) {
    if (EditorModeData* live = Instance()) return live;
    // The demos are in place before the holder wakes and copies them.
    wd::instantiate(wd::Prefab{"EditorModeData", [&](wd::GameObject& root) {
                                   root.addComponent<EditorModeData>()->demoEditorMaps = LoadDemoEditorMaps(demoFolder);
                               }});
    return Instance();
}

void EditorModeData::LoadOnceTime() {
    // Without a data folder (a scene built for a test) there is nowhere to copy to or load from.
    if (wd::DataFolder::path().empty()) return;
    // The copy has to come first, or demos copied on this start would be missing from the list
    // until the next one.
    CheckFirstTimeAndCopyDemoEditorMap();
    EditorMaps.clear();
    for (EditorMap& level : LevelEditorManager::LoadLevels()) EditorMaps.push_back(std::make_shared<EditorMap>(std::move(level)));
}

void EditorModeData::CheckFirstTimeAndCopyDemoEditorMap() {
    // The version is part of the key, so a new version finds no value, gets the default of 1 and
    // copies the demos once more. For version "1.0" the key is "IsFirstTime_1.0".
    std::string key = "IsFirstTime_" + appVersion;
    if (wd::Prefs::getInt(key, 1) != 1) return;
    wd::Prefs::setInt(key, 0);
    for (EditorMap& demo : demoEditorMaps) {
        wd::Log::debug("SAVE DEMO LEVEL: " + demo.mapName.str());
        // This flag also marks the saved file as a demo copy. The check below reads it from the
        // existing file to tell a demo, which may be replaced, from a level of the player's.
        demo.canUpload = false;
        if (LevelEditorManager::CheckLevelExist(demo.mapName.str())) {
            // Level files go by the corrected name, so the path must be built from that and not
            // from the name as typed.
            std::string path = LevelEditorManager::GetLocalLevelPath(LevelEditorManager::CorrectName(demo.mapName.str()), "lvl");
            bool earlierDemo = false;
            try {
                earlierDemo = !LevelEditorManager::LoadLevel(path).canUpload;
            } catch (const std::exception&) {}
            if (!earlierDemo) {
                wd::Log::debug("SAVE DEMO LEVEL skipped: the player has a level named " + demo.mapName.str());
                continue;
            }
        }
        LevelEditorManager::SaveLevel(demo);
    }
}

// The files are asked first, then the list, because a level created but not yet saved exists only
// there. Names are compared in corrected form, so two different spellings that correct to the same
// name clash.
bool EditorModeData::NameTaken(const std::string& name) const {
    if (LevelEditorManager::CheckLevelExist(name)) return true;
    const std::string corrected = LevelEditorManager::CorrectName(name);
    return std::any_of(EditorMaps.begin(), EditorMaps.end(), [&](const std::shared_ptr<EditorMap>& map) {
        return map && LevelEditorManager::CorrectName(map->mapName.str()) == corrected;
    });
}

EditorModeData::CreateResult EditorModeData::CreateNewMap(const std::string& mapName) {
    wd::Log::debug("CREATE NEW MAP: " + mapName);
    // Tests the corrected name, so a name that correction reduces to nothing is refused as well.
    if (LevelEditorManager::CorrectName(mapName).empty()) return CreateResult::EmptyName;
    if (NameTaken(mapName)) return CreateResult::AlreadyExists;
    auto map = std::make_shared<EditorMap>(mapName);
    // Nothing is written to disk yet; the level gets its file at its first save.
    EditorMaps.push_back(map);
    currentEditorMap = map;
    return CreateResult::Created;
}

bool EditorModeData::SaveEditorMap(const std::shared_ptr<EditorMap>& map, LevelSaveFailure* why) {
    // A level that is not in the list is still saved and then appended.
    auto at = std::find(EditorMaps.begin(), EditorMaps.end(), map);
    if (!LevelEditorManager::SaveLevel(*map, why)) return false;
    if (at != EditorMaps.end()) EditorMaps.erase(at);
    EditorMaps.push_back(map);
    return true;
}

void EditorModeData::DeleteEditorMap(const std::shared_ptr<EditorMap>& map) {
    LevelEditorManager::DeleteLevel(map->mapName);
    std::erase(EditorMaps, map);
    // Another level being edited stays current; only the deleted one is let go.
    if (currentEditorMap == map) currentEditorMap.reset();
}

EditorModeData::RenameResult EditorModeData::RenameEditorMap(const std::shared_ptr<EditorMap>& map, const std::string& newName,
                                                             LevelSaveFailure* why) {
    // Cleared first, so that a refusal over the name does not leave an earlier save failure in
    // place.
    if (why) *why = LevelSaveFailure::None;
    if (LevelEditorManager::CorrectName(newName).empty()) return RenameResult::EmptyName;
    if (NameTaken(newName)) return RenameResult::AlreadyExists;
    // Kept as a copy, because the old name is still needed for the mark, the file and the log.
    const std::string oldName = map->mapName;
    // A level never saved has no file yet: its next save writes it under the new name.
    if (!LevelEditorManager::CheckLevelExist(oldName)) {
        map->mapName = newName;
        return RenameResult::Renamed;
    }
    // The new name is tried on a copy, so a failed save leaves the caller's level and its old file
    // untouched.
    EditorMap renamed = *map;
    renamed.mapName = newName;
    if (!LevelEditorManager::SaveLevel(renamed, why)) return RenameResult::SaveFailed;
    // The mark must move before the old level is deleted, since deleting a level takes its
    // finished-run mark along.
    FinishedRunMark::Move(oldName, newName);
    LevelEditorManager::DeleteLevel(oldName);
    map->mapName = newName;
    wd::Log::debug("RENAME LEVEL " + LevelEditorManager::CorrectName(oldName) + " -> " +
                   LevelEditorManager::CorrectName(newName));
    return RenameResult::Renamed;
}

void EditorModeData::MarkFinishedRun(const EditorMap& map) { FinishedRunMark::Mark(map); }

bool EditorModeData::HasFinishedRun(const EditorMap& map) const { return FinishedRunMark::IsMarked(map); }

std::vector<EditorMap> EditorModeData::LoadDemoEditorMaps(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a missing or unreadable folder ends the loop instead of throwing, and
    // the result is then an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".lvl") files.push_back(it->path());
    // Directory iteration has no defined order, so sorting makes the demos come out the same
    // everywhere.
    std::sort(files.begin(), files.end());
    std::vector<EditorMap> demos;
    for (const auto& file : files) {
        // Caught per file, so one broken demo costs only itself.
        try {
            demos.push_back(LevelEditorManager::LoadLevel(file.string()));
        } catch (const std::exception& e) {
            wd::Log::error("Demo level " + file.filename().string() + " skipped: " + e.what());
        }
    }
    return demos;
}
