#pragma once
#include <functional>
#include <memory>
#include <string>

struct EditorMap;

// The name prompts of custom levels: "Enter level name" with an input, OK and Cancel. A name with
// no letters or digits, or one a level already has, is answered with its message and the prompt
// opens again once the message is closed; Cancel ends it with nothing changed.
class LevelNameDialog {
public:
    static constexpr const char* kPrompt = "Enter level name";
    static constexpr const char* kEmptyName = "Level name can't Empty";

    // A new level: once named it holds the doll alone, becomes the level being edited and the
    // editor opens on it (nothing is written until its first save).
    static void AskNewLevel();
    // A new name for `map`; `renamed` runs once it has it (and its file, when it had one).
    static void AskRename(std::shared_ptr<EditorMap> map, std::function<void()> renamed);

    static std::string AlreadyExists(const std::string& typed) { return "Level name " + typed + " already exists!"; }
};
