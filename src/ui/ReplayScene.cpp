/*
 * Builds the scene that plays back the chosen replay on the level it was recorded on. buildReplay
 * takes that level from the catalogue by the run's level name or out of the recording itself, and
 * shows a notice when something is missing. It then lends the level and play mode to the shared
 * GameFlowData and EditorModeData, and builds the surroundings, the gameplay scene and finally the
 * playback controls, which need the controller. ReplayLevelHandover writes the earlier choices
 * back when it is destroyed.
 */
#include "ui/ReplayScene.h"

#include "camera/IngameCamera.h"
#include "content/CustomLevelLoader.h"
#include "content/GameplayScene.h"
#include "core/RunReplay.h"
#include "editor/EditorModeData.h"
#include "core/BackgroundController.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameParticlesManager.h"
#include "core/GameSounds.h"
#include "content/ContentPaths.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/GradientBackground.h"
#include "replay/ReplaysData.h"
#include "ui/GameBoot.h"
#include "ui/ReplayUIController.h"
#include "ui/UnavailableScene.h"

namespace scenes {
namespace {

// Puts back the level and play mode the player had before the replay scene borrowed them.
class ReplayLevelHandover : public wd::Component {
public:
    void keep(GameFlowData& hub, EditorModeData* editor) {
        level_ = hub.levelPrefab;
        mode_ = hub.currentPlayMode;
        if (editor) online_ = editor->currentOnlineEditorLevel;
    }
    void onDestroy() override {
        // Hub and editor are looked up again here, and each is skipped if it is gone by the time
        // the scene comes down.
        if (GameFlowData* hub = GameFlowData::gInstance()) {
            hub->levelPrefab = level_;
            hub->currentPlayMode = mode_;
        }
        if (EditorModeData* editor = EditorModeData::Instance()) editor->currentOnlineEditorLevel = online_;
    }

private:
    std::shared_ptr<LevelTemplate> level_;
    PlayMode mode_ = PlayMode::Normal;
    std::shared_ptr<EditorMap> online_;
};

} // namespace

void buildReplay() {
    ensureGameBooted();
    ReplaysData* list = ReplaysData::Instance();
    // Points into the list's own entry, so it holds only as long as `watching` is not reset; the
    // controls receive a copy.
    const ReplaysData::Watch* watch = list && list->watching ? &*list->watching : nullptr;
    GameFlowData* hub = GameFlowData::gInstance();
    std::shared_ptr<LevelTemplate> level;
    std::shared_ptr<EditorMap> custom;
    if (watch && watch->run && watch->run->LevelName) level = gameCatalogue().level(*watch->run->LevelName);
    else if (watch && watch->replay) custom = RunReplay::carriedLevel(*watch->replay);
    EditorModeData* editorData = EditorModeData::Instance();
    if (!watch || !watch->replay || !hub || (!level && !(custom && editorData))) {
        wd::Log::warning("The replay scene has no replay whose level it knows");
        buildUnavailable("This replay cannot be shown");
        return;
    }
    // The level of the run comes in for the replay; what the player had chosen comes back after it.
    auto* handover = wd::GameObject::create("ReplayLevelHandover")->addComponent<ReplayLevelHandover>();
    // Has to come before the assignments below, because it copies whatever the hub and editor hold
    // at this moment.
    handover->keep(*hub, editorData);
    if (level) {
        hub->levelPrefab = level;
        hub->currentPlayMode = PlayMode::Normal;
    } else {
        // Both pointers are set here: without a catalogue level, the check above lets only a
        // custom level with editor data through.
        editorData->currentOnlineEditorLevel = custom;
        hub->currentPlayMode = PlayMode::OnlineLevel;
    }
    IngameCamera::create();
    wd::GameObject* sky = wd::GameObject::create("Background");
    sky->addComponent<wd::GradientBackground>();
    sky->addComponent<BackgroundController>()->ApplyGradient();
    GameParticlesManager::create();
    GameSounds::create(content::assetsDir() + "/sounds");
    content::CustomLevelLoader::create(); // before the controller, which asks it for a custom level
    GameController* gc = content::buildGameplayScene();
    ReplayUIController::create(gc, *watch);
}

} // namespace scenes
