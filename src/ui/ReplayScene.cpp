#include "ui/ReplayScene.h"

#include "camera/IngameCamera.h"
#include "content/GameplayScene.h"
#include "core/BackgroundController.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameParticlesManager.h"
#include "core/GameSounds.h"
#include "content/ContentPaths.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/GradientBackground.h"
#include "replay/ReplaysData.h"
#include "ui/GameBoot.h"
#include "ui/ReplayUIController.h"
#include "ui/UnavailableScene.h"

namespace scenes {

void buildReplay() {
    ensureGameBooted();
    ReplaysData* list = ReplaysData::Instance();
    const ReplaysData::Watch* watch = list && list->watching ? &*list->watching : nullptr;
    GameFlowData* hub = GameFlowData::gInstance();
    std::shared_ptr<LevelTemplate> level;
    if (watch && watch->run && watch->run->LevelName) level = gameCatalogue().level(*watch->run->LevelName);
    if (!watch || !watch->replay || !level || !hub) {
        wd::Log::warning("The replay scene has no replay whose level it knows");
        buildUnavailable("This replay cannot be shown");
        return;
    }
    hub->levelPrefab = level;
    hub->currentPlayMode = PlayMode::Normal;
    IngameCamera::create();
    wd::GameObject* sky = wd::GameObject::create("Background");
    sky->addComponent<wd::GradientBackground>();
    sky->addComponent<BackgroundController>()->ApplyGradient();
    GameParticlesManager::create();
    GameSounds::create(content::assetsDir() + "/sounds");
    GameController* gc = content::buildGameplayScene();
    ReplayUIController::create(gc, *watch);
}

} // namespace scenes
