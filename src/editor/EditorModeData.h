#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"
#include "editor/EditorMap.h"

// The editor's process-wide data: the player's levels and the level being edited or played. On
// its first wake it copies the demo levels in (once per app version) and loads the levels folder.
// The object templates, the new-level dialogue and scene changes belong to the editor scene and
// the message boxes, which build on the operations here.
class EditorModeData : public GameSingleton<EditorModeData> {
public:
    enum class CreateResult { Created, EmptyName, AlreadyExists };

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
    // Saves a level and moves it to the end of the list; on failure the list stays as it was.
    bool SaveEditorMap(const std::shared_ptr<EditorMap>& map);
    // Deletes a level's file and drops it from the list.
    void DeleteEditorMap(const std::shared_ptr<EditorMap>& map);

    // The demo levels shipped in a folder of ".lvl" files, sorted by file name.
    static std::vector<EditorMap> LoadDemoEditorMaps(const std::string& folder);
};
