/*
 * Creates the process-wide objects of the game and sets up a gameplay scene. `bootGame` tests each
 * object's instance before making it, so calling it again adds no duplicates. `buildGameplayScene`
 * sets the physics rules first, then makes the time manager, then the controller, and hands that
 * controller its replay manager and three background layers. The returned controller is the
 * caller's way into the finished scene.
 */
#include "content/GameplayScene.h"

#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameLayers.h"
#include "core/GameTimeManager.h"
#include "core/RandomHexagon.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/HalloweenMissionController.h"
#include "progression/PlayerPersistentData.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"

namespace content {
namespace {

// One layer of background shapes, scattered over the level's bounds at every run; the farther
// layers are larger and fainter.
RandomHexagon* backgroundLayer(const char* name, float size, wd::Color color, int order) {
    wd::GameObject* layer = wd::GameObject::create(name);
    for (int i = 0; i < 48; ++i) {
        wd::GameObject* shape = wd::GameObject::create("Shape" + std::to_string(i), &layer->transform());
        auto* sprite = shape->addComponent<wd::SpriteRenderer>();
        // Outline width and opacity follow the fill: size 14 with alpha 0.22 gets an outline 0.7
        // wide at alpha 0.352.
        sprite->setShape(wd::ShapeStyle::rect().withOutline(size * 0.05f, wd::Color(1, 1, 1, color.a * 1.6f)));
        sprite->setSize({size, size});
        sprite->color = color;
        sprite->sortingOrder = order;
        // No position is set here, so the 48 shapes share one spot; inactive, they do not show as
        // a pile.
        shape->setActive(false);
    }
    return layer->addComponent<RandomHexagon>();
}

} // namespace

void bootGame(const Catalogue& catalogue) {
    if (!GameFlowData::gInstance()) wd::instantiate(gameFlowDataPrefab(catalogue));
    // Built from a template so that it knows it outlives its scene when it wakes: the flag set on a
    // component already awake comes too late.
    if (!PlayerPersistentData::gInstance())
        wd::instantiate(wd::Prefab{"PlayerPersistentData", [](wd::GameObject& root) {
                                       root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad = true;
                                   }});
    if (!HalloweenMissionController::gInstance())
        wd::instantiate(wd::Prefab{"HalloweenMissionController", [events = catalogue.seasonalEvents](wd::GameObject& root) {
                                       // The lambda holds its own copy of `seasonalEvents`, so it
                                       // does not refer back to `catalogue`.
                                       auto* missions = root.addComponent<HalloweenMissionController>();
                                       missions->events = events;
                                       missions->dontDestroyOnLoad = true;
                                   }});
    if (!ReplaysData::Instance()) wd::GameObject::create("ReplaysData")->addComponent<ReplaysData>();
}

GameController* buildGameplayScene() {
    wd::Engine& engine = wd::Engine::current();
    auto* world = engine.findSystem<wd::PhysicsWorld>();
    // An engine that already has a physics world keeps it, and the rules below are set on it
    // again.
    if (!world) world = &engine.emplaceSystem<wd::PhysicsWorld>();
    world->setGravity({0, kGravity, 0});
    // Parts of a doll overlap at the joints and must not push each other apart; placers ignore
    // both dolls and props.
    world->setLayerCollision(GameLayers::Doll, GameLayers::Doll, false);
    world->setLayerCollision(GameLayers::PropPlacer, GameLayers::Doll, false);
    world->setLayerCollision(GameLayers::PropPlacer, GameLayers::Prop, false);
    wd::GameObject::create("GameTimeManager")->addComponent<GameTimeManager>();
    auto* gc = wd::GameObject::create("GameController")->addComponent<GameController>();
    gc->replayManager.reset(gc->gameObject().addComponent<ReplayManager>());
    // The orders rise from -40 to -32 as the shapes shrink, which puts the small, stronger ones in
    // front.
    gc->hexaLevel1.reset(backgroundLayer("HexaLevel1", 14, wd::Color(1, 1, 1, 0.22f), -40));
    gc->hexaLevel2.reset(backgroundLayer("HexaLevel2", 8, wd::Color(1, 1, 1, 0.3f), -36));
    gc->hexaLevel3.reset(backgroundLayer("HexaLevel3", 4.5f, wd::Color(1, 1, 1, 0.4f), -32));
    return gc;
}

} // namespace content
