/*
 * Builds a playable Level from a map made in the editor, and offers itself to the rest of the game
 * through the ICustomLevelLoader hook while it lives. Load picks the map by play mode and passes
 * it to Build, which creates the spawn points, the props, four boundary walls and the overview
 * framing. A load in editor mode also subscribes to the game's state, so that reaching POSTGAME
 * marks the played map as finished.
 */
#include "content/CustomLevelLoader.h"

#include "common/Hook.h"
#include "content/EditorPropPrefabs.h"
#include "core/GameController.h"
#include "core/GameLayers.h"
#include "core/Level.h"
#include "editor/EditorModeData.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"

namespace content {
namespace {

constexpr float kWallThickness = 4;

// The collider and the sprite take the same size, so the visible wall is the one that is hit.
void wall(wd::Transform* parent, const char* name, wd::Vec2 center, wd::Vec2 size) {
    wd::GameObject* o = wd::GameObject::create(name, parent);
    o->setLayer(GameLayers::Ground);
    o->transform().setLocalPosition({center, 0});
    o->addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
    auto* s = o->addComponent<wd::SpriteRenderer>();
    s->setShape(wd::ShapeStyle::rect().withOutline(0.2f, wd::Color::bytes(30, 34, 44)));
    s->setSize(size);
    s->color = wd::Color::bytes(70, 76, 92);
    s->sortingOrder = 1;
}

} // namespace

CustomLevelLoader* CustomLevelLoader::create() {
    return wd::GameObject::create("CustomLevelLoader")->addComponent<CustomLevelLoader>();
}

void CustomLevelLoader::awake() { Hook<ICustomLevelLoader>::set(this); }

// The hook is emptied only if it still points here, so a loader that took over the slot keeps it.
// The listener captures this and must be removed, or a later state change would call into a
// destroyed object.
void CustomLevelLoader::onDestroy() {
    Hook<ICustomLevelLoader>::clear(this);
    if (listening_)
        if (GameController* gc = GameController::instance()) gc->OnStateChange.remove(listener_);
}

Level* CustomLevelLoader::Load(PlayMode mode, wd::Transform* parent) {
    EditorModeData* data = EditorModeData::Instance();
    if (!data) return nullptr;
    std::shared_ptr<EditorMap> map = mode == PlayMode::OnlineLevel ? data->currentOnlineEditorLevel : data->currentEditorMap;
    if (!map) return nullptr;
    // At most one listener is added, so repeated editor loads do not mark a run twice. If there is
    // no controller yet, listening_ stays false and the next load tries again. played_ shares
    // ownership, which keeps the map alive even if the editor data moves on to another.
    if (mode == PlayMode::Editor && !listening_)
        if (GameController* gc = GameController::instance()) {
            played_ = map;
            listening_ = true;
            listener_ = gc->OnStateChange.add([this](GAMESTATE state) {
                if (state != GAMESTATE::POSTGAME || !played_) return;
                if (EditorModeData* d = EditorModeData::Instance()) d->MarkFinishedRun(*played_);
            });
        }
    return Build(*map, parent);
}

Level* CustomLevelLoader::Build(const EditorMap& map, wd::Transform* parent) {
    wd::GameObject* root = wd::GameObject::create("Custom Level: " + map.mapName.str(), parent);
    auto* level = root->addComponent<Level>();
    level->unlockItem.clear();
    level->specialUnlock.reset();
    level->levelName.clear();
    wd::GameObject* noVehicle = wd::GameObject::create("noVehicle", &root->transform());
    wd::GameObject* vehicle = wd::GameObject::create("vehicleSpawn", &root->transform());
    vehicle->transform().setLocalPosition({-20, 0, 0});
    level->noVehicleSpawn.reset(noVehicle);
    level->vehicleSpawn.reset(vehicle);
    // The layout moves so that the doll's place in the editor is the level's origin.
    wd::GameObject* layout = wd::GameObject::create("Parent", &root->transform());
    // With the doll saved at (12, 5) the layout sits at (-12, -5), so a prop saved at (15, 5) ends
    // up at (3, 0).
    layout->transform().setLocalPosition({-map.dollPostion.X, -map.dollPostion.Y, 0});
    const auto& templates = editorPropPrefabs();
    size_t n = 0;
    for (const auto& p : map.param) {
        if (!p) continue;
        // The id is used as an index into the templates, hence the range test. An unknown id is
        // logged and skipped, and the rest of the level still builds.
        if (p->id < 0 || size_t(p->id) >= templates.size()) {
            wd::Log::error("Custom level " + map.mapName.str() + ": no editor object has the id " + std::to_string(p->id));
            continue;
        }
        const EditorObjectTemplate& t = templates[size_t(p->id)];
        wd::GameObject* o = wd::GameObject::create(t.itemName + std::to_string(n++), &layout->transform());
        o->transform().setLocalPosition({p->pos.X, p->pos.Y, 0});
        o->transform().setLocalRotation(wd::rotationZ(p->angle));
        o->transform().setLocalScale({p->scale.X, p->scale.Y, p->scale.Z});
        buildEditorProp(*o, t, p->speed);
    }
    // X holds the low end and Y the high end, so a bound of -100 to 100 becomes -150 to 150.
    level->xBound = {map.boundX.X - 50, map.boundX.Y + 50};
    level->yBound = {map.boundY.X - 50, map.boundY.Y + 50};
    const wd::Vec2 x = level->xBound, y = level->yBound;
    const float height = y.y - y.x, width = x.y - x.x;
    // Each centre lies half a thickness outside the bound, so the inner face is exactly on it: a
    // left bound of -150 gives a wall from -154 to -150. The top and bottom walls are two
    // thicknesses wider to close the corners.
    wall(&root->transform(), "LevelBoundLeft", {x.x - kWallThickness * 0.5f, (y.x + y.y) * 0.5f}, {kWallThickness, height});
    wall(&root->transform(), "LevelBoundRight", {x.y + kWallThickness * 0.5f, (y.x + y.y) * 0.5f}, {kWallThickness, height});
    wall(&root->transform(), "LevelBoundTop", {(x.x + x.y) * 0.5f, y.y + kWallThickness * 0.5f},
         {width + 2 * kWallThickness, kWallThickness});
    wall(&root->transform(), "LevelBoundBottom", {(x.x + x.y) * 0.5f, y.x - kWallThickness * 0.5f},
         {width + 2 * kWallThickness, kWallThickness});
    level->mapViewCamPos = {(x.x + x.y) * 0.5f, (y.x + y.y) * 0.5f, -10};
    // The size is half the view's height, chosen to fit both directions at 16:9. A level 300 wide
    // and 100 high needs 300 * 9 / 16 = 168.75 of height, so the size is 84.375.
    level->mapViewCamSize = std::max(height, width * 9 / 16) * 0.5f;
    level->GetStaticObject();
    return level;
}

} // namespace content
