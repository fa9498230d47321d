/*
 * Builds the editor scene around one map: it boots the game, makes sure a physics world exists,
 * then settles which map to edit. The current map wins, then one named in the environment, then a
 * fresh one, so the controller is always handed a map.
 */
#include "ui/EditorScene.h"

#include "editor/EditorModeData.h"
#include "editor/LevelEditorManager.h"
#include "content/GameplayScene.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "ui/EditorModeController.h"
#include "ui/GameBoot.h"

#include <cstdlib>

namespace scenes {

void buildEditor() {
    ensureGameBooted();
    // The props join a world as in a run; game time stands at 0 while editing, so it never steps.
    wd::Engine& engine = wd::Engine::current();
    auto* world = engine.findSystem<wd::PhysicsWorld>();
    if (!world) world = &engine.emplaceSystem<wd::PhysicsWorld>();
    world->setGravity({0, content::kGravity, 0});
    EditorModeData* data = EditorModeData::Instance();
    std::shared_ptr<EditorMap> map = data ? data->currentEditorMap : nullptr;
    if (const char* asked = std::getenv("WRECKDOLL_EDIT_LEVEL"); asked && *asked && data && !map) {
        const std::string wanted = LevelEditorManager::CorrectName(asked);
        // There is no break, so when several maps share the corrected name the last one is taken.
        for (const auto& m : data->EditorMaps)
            if (LevelEditorManager::CorrectName(m->mapName.view()) == wanted) map = m;
        if (!map && data->CreateNewMap(asked) == EditorModeData::CreateResult::Created) map = data->currentEditorMap;
        if (!map) wd::Log::warning(std::string("WRECKDOLL_EDIT_LEVEL: cannot open or make \"") + asked + "\"");
    }
    if (!map) {
        map = std::make_shared<EditorMap>("New level");
        if (data) data->currentEditorMap = map;
    }
    // Needed for a map found by name above, which nothing has made current yet.
    if (data) data->currentEditorMap = map;
    EditorModeController::create(map);
}

} // namespace scenes
