/*
 * Settles which level to play, then builds the scene around it in a fixed order. A test level left
 * by playTestLevel wins over one asked for in the environment, which wins over what the hub
 * already holds; a built-in level fills in when none of them is there. The choice travels through
 * the hub's levelPrefab and currentPlayMode, so both are set before the controller is built.
 */
#include "ui/GameplayScene.h"

#include "camera/IngameCamera.h"
#include "camera/Screenshot.h"
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/CustomLevelLoader.h"
#include "content/TestLevels.h"
#include "content/GameplayScene.h"
#include "core/BackgroundController.h"
#include "core/CustomizeManager.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameParticlesManager.h"
#include "core/GameSounds.h"
#include "hud/IngameRaycastProp.h"
#include "hud/IngameUIController.h"
#include "hud/ScorePopups.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/GradientBackground.h"
#include "platform/ui/UIRoot.h"
#include "shop/IngameShop.h"
#include "ui/GameBoot.h"
#include "ui/PanelMission.h"

#include <cstdlib>

namespace scenes {
namespace {
// One slot that outlives scene changes: a second request before the next gameplay scene replaces
// the first.
std::shared_ptr<LevelTemplate>& pendingTestLevel() {
    static std::shared_ptr<LevelTemplate> level;
    return level;
}
} // namespace

// The level is loaded here and not when the scene opens, so a bad name throws to the caller and
// leaves the slot as it was.
void playTestLevel(const std::string& name) { pendingTestLevel() = content::loadTestLevel(content::assetsDir(), name); }

void buildGameplay() {
    // Comes first, because the hub is used below without a null check.
    ensureGameBooted();
    GameFlowData* hub = GameFlowData::gInstance();
    // WRECKDOLL_LEVEL=<name> opens that built-in level directly (screenshots, trying levels).
    if (const char* asked = std::getenv("WRECKDOLL_LEVEL"); asked && *asked) {
        if (auto level = gameCatalogue().level(asked)) {
            hub->levelPrefab = level;
            hub->currentPlayMode = PlayMode::Normal;
        } else {
            wd::Log::warning(std::string("WRECKDOLL_LEVEL: no level is named \"") + asked +
                             "\" (the names are the level list's)");
        }
    }
    if (auto& test = pendingTestLevel()) {
        hub->levelPrefab = test;
        hub->currentPlayMode = PlayMode::Normal;
        // Emptied once the hub has the level; otherwise each later gameplay scene would open the
        // test again.
        test.reset();
    }
    if (!hub->levelPrefab) {
        hub->levelPrefab = gameCatalogue().level("Double Stairs");
        hub->currentPlayMode = PlayMode::Normal;
    }
    // The loader slows game time during a scene change, so the new scene has to restore normal
    // speed.
    wd::Time::setTimeScale(1);
    IngameCamera* camera = IngameCamera::create();
    camera->gameObject().addComponent<Screenshot>(); // T: the developer capture
    camera->gameObject().addComponent<IngameRaycastProp>();
    wd::GameObject* sky = wd::GameObject::create("Background");
    sky->addComponent<wd::GradientBackground>();
    sky->addComponent<BackgroundController>()->ApplyGradient();
    GameParticlesManager::create();
    GameSounds::create(content::assetsDir() + "/sounds")->PlayMusic(CustomizeManager::backgroundMusic().clip);
    // The mission panel answers before the controller starts the first run, which shows the mission.
    wd::Transform* levelUI = &wd::UIRoot::create("LevelUI")->transform();
    PanelMission::create(levelUI);
    content::CustomLevelLoader::create(); // before the controller, which asks it for a custom level
    GameController* gc = content::buildGameplayScene();
    IngameUIController::create(gc);
    ScorePopups::create(gc);
    IngameShop::create();
}

} // namespace scenes
