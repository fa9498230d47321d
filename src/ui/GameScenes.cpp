/*
 * Binds the scene names to the functions that build them, and changes scene by name through the
 * loader when an instance exists, otherwise through the engine's scene manager, so a caller need
 * not know whether a loader has been made.
 */
#include "ui/GameScenes.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "ui/EditorScene.h"
#include "ui/FirstScene.h"
#include "ui/GameplayScene.h"
#include "ui/LoadUIAsync.h"
#include "ui/MenuScene.h"
#include "ui/ReplayScene.h"
#include "ui/UnavailableScene.h"

namespace scenes {

void goTo(const std::string& name) {
    if (LoadUIAsync* loader = LoadUIAsync::instance()) loader->Load(name);
    else wd::Engine::current().scenes().loadScene(name);
}

void registerGameScenes(wd::SceneManager& scenes) {
    scenes.registerScene(kFirstScene, buildFirst);
    scenes.registerScene(kMenu, buildMenu);
    scenes.registerScene(kGameplay, buildGameplay);
    scenes.registerScene(kEditor, buildEditor);
    scenes.registerScene(kReplay, buildReplay);
}

} // namespace scenes
