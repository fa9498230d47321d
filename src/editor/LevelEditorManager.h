#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorMap.h"
#include "editor/LevelSaveFailure.h"

// The player's custom levels on disk: one ".lvl" file per level under "<data>/CustomLevels", named
// after the level's corrected name. Stateless; failures are logged and answered with false or an
// exception (LoadLevel), never with a crash.
class LevelEditorManager {
public:
    // Largest level file read; previews are the bulk and are far smaller.
    static constexpr size_t kMaxLevelBytes = size_t(64) << 20;

    // Creates the levels folder when missing; false (logged) when it cannot be made.
    static bool Check();
    static std::string CorrectName(std::string_view text);
    // "<data>/CustomLevels/<name>.<ext>", the name taken as given.
    static std::string GetLocalLevelPath(const std::string& name, const std::string& ext);
    static bool CheckLevelExist(const std::string& name);
    // Writes the level beside its file and then replaces it, so a failed save keeps the previous
    // file as it was; `why` says what went wrong. Logs "SAVE LEVEL ".
    static bool SaveLevel(const EditorMap& level, LevelSaveFailure* why = nullptr);
    // Deletes the level's file and its finished-run mark.
    static void DeleteLevel(const std::string& name);
    // Every level file of the folder, in the file system's order; a damaged file is skipped with a
    // logged error and the others still load.
    static std::vector<EditorMap> LoadLevels();
    // Reads one file; throws std::runtime_error (nrbf::FormatError for bad content) on failure.
    static EditorMap LoadLevel(const std::string& path);
    // True when the file reads as a level: a valid stream whose root is an EditorMap with all its members.
    static bool CheckLevelPathIsValid(const std::string& path);

    static std::string LevelsFolder();
};
