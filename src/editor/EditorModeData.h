#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"
#include "editor/EditorMap.h"
#include "editor/LevelSaveFailure.h"

// The editor's process-wide data: the player's levels and the level being edited or played. On
// its first wake it copies the demo levels in (once per app version) and loads the levels folder.
// The object templates, the new-level dialogue and scene changes belong to the editor scene and
// the message boxes, which build on the operations here.
class EditorModeData : public GameSingleton<EditorModeData> {
public:
    enum class CreateResult { Created, EmptyName, AlreadyExists };
    enum class RenameResult { Renamed, EmptyName, AlreadyExists, SaveFailed };

    std::vector<EditorMap> demoEditorMaps;               // demo levels shipped with the game
    std::vector<std::shared_ptr<EditorMap>> EditorMaps;  // the player's levels, as loaded and since added
    std::shared_ptr<EditorMap> currentEditorMap;         // the level being edited or test-played
    std::shared_ptr<EditorMap> currentOnlineEditorLevel; // the downloaded level being played
    std::string appVersion = "1.0";                      // the app's version text (key "IsFirstTime_" + it)

    // The holder on a long-lived object (once), with the demo levels of `demoFolder`: made at
    // the first start, so the demos are copied in and the levels folder exists from then on.
    static EditorModeData* ensure(const std::string& demoFolder);

    void LoadOnceTime() override;

    // Copies the demo levels into the levels folder on the first start of this app version. A
    // demo replaces only an earlier demo copy, never a level of the player's with the same name.
    void CheckFirstTimeAndCopyDemoEditorMap();
    // The checks and list keeping of a new level (the dialogue shows the messages): logs
    // "CREATE NEW MAP: ", rejects empty and taken names, else appends the level and makes it current.
    CreateResult CreateNewMap(const std::string& mapName);
    // Saves a level and moves it to the end of the list; on failure the list and the file stay
    // as they were and `why` says what went wrong.
    bool SaveEditorMap(const std::shared_ptr<EditorMap>& map, LevelSaveFailure* why = nullptr);
    // Deletes a level's file (with its finished-run mark) and drops it from the list.
    void DeleteEditorMap(const std::shared_ptr<EditorMap>& map);
    // Gives a level a new name with the new-level checks (its own name counts as taken). A saved
    // level is written under the new name before the old file goes, so a failed rename (`why`)
    // leaves the level as it was; its place in the list and its finished-run mark go with it.
    RenameResult RenameEditorMap(const std::shared_ptr<EditorMap>& map, const std::string& newName,
                                 LevelSaveFailure* why = nullptr);

    // Its maker has finished a run of the level in the editor (as it is now): the upload asks.
    void MarkFinishedRun(const EditorMap& map);
    bool HasFinishedRun(const EditorMap& map) const;

    // A level file or a level of the list (saved or not yet) already has this name once corrected:
    // two levels under one name would write one file.
    bool NameTaken(const std::string& name) const;

    // The demo levels shipped in a folder of ".lvl" files, sorted by file name.
    static std::vector<EditorMap> LoadDemoEditorMaps(const std::string& folder);
};
