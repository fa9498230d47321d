#include "ui/EditorScene.h"

#include "editor/EditorModeData.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/Log.h"
#include "ui/EditorModeController.h"
#include "ui/GameBoot.h"

#include <cstdlib>

namespace scenes {

void buildEditor() {
    ensureGameBooted();
    EditorModeData* data = EditorModeData::Instance();
    std::shared_ptr<EditorMap> map = data ? data->currentEditorMap : nullptr;
    if (const char* asked = std::getenv("WRECKDOLL_EDIT_LEVEL"); asked && *asked && data && !map) {
        const std::string wanted = LevelEditorManager::CorrectName(asked);
        for (const auto& m : data->EditorMaps)
            if (LevelEditorManager::CorrectName(m->mapName.view()) == wanted) map = m;
        if (!map && data->CreateNewMap(asked) == EditorModeData::CreateResult::Created) map = data->currentEditorMap;
        if (!map) wd::Log::warning(std::string("WRECKDOLL_EDIT_LEVEL: cannot open or make \"") + asked + "\"");
    }
    if (!map) {
        map = std::make_shared<EditorMap>("New level");
        if (data) data->currentEditorMap = map;
    }
    if (data) data->currentEditorMap = map;
    EditorModeController::create(map);
}

} // namespace scenes
