/*
 * Asks for level names in message boxes and hands the answer to EditorModeData, which decides
 * whether the name will do. A refused name leads from prompt to tell and back to a fresh prompt,
 * each step started from the previous box's hide-end action, so one box has closed before the next
 * is asked for. Cancel, a failed save or a success ends the chain.
 */
#include "ui/LevelNameDialog.h"

#include "dialogs/MessageBoxManager.h"
#include "editor/EditorModeData.h"
#include "ui/GameScenes.h"

namespace {

// The prompt; `named` gets the typed text once the box has closed after OK.
void prompt(const std::string& startText, std::function<void(const std::string&)> named) {
    MessageBoxManager* boxes = MessageBoxManager::Ensure();
    if (!boxes) return;
    boxes->ShowMessage(MessageBoxConfig()
                           .SetText(LevelNameDialog::kPrompt)
                           .SetInputField(true)
                           .SetDefaultInputText(startText)
                           .SetOkButtonNormal(true)
                           .SetCancelButton(true)
                           .SetOnHideEndAction([named = std::move(named)](bool ok, const std::string& text) {
                               // Cancel arrives as `ok` false and drops the text, so no further
                               // step follows.
                               if (ok) named(text);
                           }));
}

// A message with OK; `then` runs once it has closed.
void tell(const std::string& text, std::function<void()> then) {
    MessageBoxManager* boxes = MessageBoxManager::Ensure();
    if (!boxes) return;
    MessageBoxConfig config;
    config.SetText(text).SetOkButtonNormal(true);
    if (then) config.SetOnHideEndAction([then = std::move(then)](bool, const std::string&) { then(); });
    boxes->ShowMessage(config);
}

} // namespace

void LevelNameDialog::AskNewLevel() {
    prompt("", [](const std::string& text) {
        EditorModeData* data = EditorModeData::Instance();
        if (!data) return;
        switch (data->CreateNewMap(text)) {
        // The refused text is not kept: the prompt opens empty again.
        case EditorModeData::CreateResult::EmptyName: tell(kEmptyName, AskNewLevel); return;
        case EditorModeData::CreateResult::AlreadyExists: tell(AlreadyExists(text), AskNewLevel); return;
        case EditorModeData::CreateResult::Created: scenes::goTo(scenes::kEditor); return;
        }
    });
}

void LevelNameDialog::AskRename(std::shared_ptr<EditorMap> map, std::function<void()> renamed) {
    if (!map) return;
    const std::string current = map->mapName;
    prompt(current, [map, renamed](const std::string& text) {
        EditorModeData* data = EditorModeData::Instance();
        if (!data) return;
        // Holds its own copies of `map` and `renamed`, since they must last through each further
        // round; the new prompt starts from the map's name, not the refused text.
        auto again = [map, renamed] { AskRename(map, renamed); };
        LevelSaveFailure why = LevelSaveFailure::None;
        switch (data->RenameEditorMap(map, text, &why)) {
        case EditorModeData::RenameResult::EmptyName: tell(kEmptyName, again); return;
        case EditorModeData::RenameResult::AlreadyExists: tell(AlreadyExists(text), again); return;
        // No retry here: the message gives the reason filled into `why`, and `renamed` does not
        // run.
        case EditorModeData::RenameResult::SaveFailed: tell(levelSaveFailureText(why), nullptr); return;
        case EditorModeData::RenameResult::Renamed:
            if (renamed) renamed();
            return;
        }
    });
}
