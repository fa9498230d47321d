#include "core/RunReplay.h"

#include "core/Doll.h"
#include "core/FarLandmark.h"
#include "core/DollPart.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/Kit.h"
#include "core/Level.h"
#include "core/PropPlacer.h"
#include "core/Vehicle.h"
#include "editor/EditorMapFormat.h"
#include "editor/EditorModeData.h"
#include "platform/base/Base64.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "replay/CameraReplayElement.h"
#include "replay/ReplayElement.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"
#include "replay/ScoreReplayElement.h"

namespace RunReplay {
namespace {

template <class T>
T* ensure(wd::GameObject& object) {
    if (T* there = object.getComponent<T>()) return there;
    return object.addComponent<T>();
}

// Scenery: shapes and colliders only, which nothing of its own moves or recolours.
bool scenery(const wd::GameObject& o) {
    for (const auto& c : o.components())
        if (c->engineRole() != wd::Component::EngineRole::Collider && !dynamic_cast<const wd::SpriteRenderer*>(c.get()) &&
            !dynamic_cast<const BaseReplayElement*>(c.get()))
            return false;
    return true;
}

// Elements on what can move: below `t`, everything under a body or a behaviour, and the bodies
// and behaviours themselves; still scenery (ground, walls, decorations) costs nothing.
void markSubtree(wd::Transform& t, bool moving) {
    // A far landmark follows the camera by itself, in a replay as in the run.
    if (t.gameObject().getComponent<FarLandmark>()) return;
    moving = moving || !scenery(t.gameObject());
    if (moving) ensure<ReplayElement2D>(t.gameObject());
    for (wd::Transform* child : t.children()) markSubtree(*child, moving);
}

// The run's camera: the scene's top-level object with a camera that is not the interface's.
wd::GameObject* runCamera() {
    for (wd::GameObject* root : wd::Engine::current().scene().roots())
        if (root->name() == "Main Camera" && root->getComponent<wd::Camera>()) return root;
    return nullptr;
}

wd::Transform& level(GameController& gc) {
    Level* l = gc.currentLevel.get();
    return l ? l->transform() : gc.transform();
}

int idOf(const ItemPool& pool, const std::string& name) {
    if (name.empty()) return -1;
    auto item = GameFlowData::GetPrefab(name, pool);
    return item ? item->id : -1;
}

} // namespace

void startRecording(GameController& gc) {
    ReplayManager* recorder = gc.replayManager.get();
    if (!recorder) return;
    if (recorder->IsRecording) recorder->StopRecord();
    auto* score = ensure<ScoreReplayElement>(gc.gameObject());
    score->scoreSource = [controller = wd::Ref<GameController>(&gc)] {
        GameController* live = controller.get();
        return live ? float(live->score.totalScore) : 0.0f;
    };
    for (wd::Transform* child : gc.transform().children()) {
        if (child != &level(gc)) {
            markSubtree(*child, true);
            continue;
        }
        // The level's own object holds the level, not a behaviour that moves it: its pieces count.
        ensure<ReplayElement2D>(child->gameObject());
        for (wd::Transform* piece : child->children()) markSubtree(*piece, false);
    }
    const bool custom = gc.gFData && gc.gFData->currentPlayMode != PlayMode::Normal;
    recorder->StartRecord(custom ? gc.currentLevel.get() : nullptr, kFramerate, 0);
    // A custom or online level goes with its replay, which then plays without the level's file.
    if (custom)
        if (EditorModeData* data = EditorModeData::Instance()) {
            const auto& map =
                gc.gFData->currentPlayMode == PlayMode::OnlineLevel ? data->currentOnlineEditorLevel : data->currentEditorMap;
            if (map) recorder->AddEvent("", kCarriedLevel, wd::SharedString(wd::Base64::encode(EditorMapFormat::write(*map))));
        }
    if (wd::GameObject* camera = runCamera()) {
        recorder->AddElement(ensure<ReplayElement2D>(*camera));
        recorder->AddElement(ensure<CameraReplayElement>(*camera));
    }
}

std::shared_ptr<const Replay> stopRecording(GameController& gc) {
    ReplayManager* recorder = gc.replayManager.get();
    std::optional<Replay> replay = recorder ? recorder->StopRecord() : std::nullopt;
    if (!replay) return nullptr;
    auto shared = std::make_shared<const Replay>(std::move(*replay));
    if (ReplaysData* list = ReplaysData::Instance()) list->lastReplay = shared;
    return shared;
}

std::shared_ptr<EditorMap> carriedLevel(const Replay& replay) {
    for (const auto& e : replay.Events) {
        const auto* text = e ? std::get_if<wd::SharedString>(&e->MethodParameter) : nullptr;
        if (!text || e->MethodName != kCarriedLevel) continue;
        const std::optional<std::string> bytes = wd::Base64::decode(text->view());
        if (!bytes) break;
        try {
            return std::make_shared<EditorMap>(EditorMapFormat::read(*bytes));
        } catch (const std::exception& error) {
            wd::Log::error(std::string("The level a replay carries cannot be read: ") + error.what());
        }
        break;
    }
    return nullptr;
}

void rebuildRun(GameController& gc, const DismountData& run) {
    GameFlowData* hub = gc.gFData;
    if (!hub) return;
    gc.startNewGame(std::max(0, idOf(hub->dollPoolPrefab, run.DollName)), idOf(hub->vehiclePoolPrefab, run.VehicleName),
                    idOf(hub->kitPoolPrefab, run.KitName));
    if (Doll* doll = gc.currentDoll.get()) {
        doll->loadPose(run.PosePrefix, run.PoseIndex, false);
        // At the launch the parts leave their pose's hierarchy for the doll's own object, where the
        // recording found them.
        for (auto& [name, part] : doll->parts) part->gameObject().setParent(&doll->gameObject(), true);
    }
    if (Level* level = gc.currentLevel.get())
        for (size_t i = 0; i < level->placers.size() && i < run.PropNames.size(); ++i)
            if (int id = idOf(hub->propPoolPrefab, run.PropNames[i]); id >= 0) gc.placeProp(id, level->placers[i]);
    stillPhysics(gc.gameObject());
}

void stillPhysics(wd::GameObject& root) {
    for (wd::Rigidbody* body : root.getComponentsInChildren<wd::Rigidbody>(true)) body->setKinematic(true);
}

} // namespace RunReplay
