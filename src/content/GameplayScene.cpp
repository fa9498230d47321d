#include "content/GameplayScene.h"

#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameLayers.h"
#include "core/GameTimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/PhysicsWorld.h"
#include "progression/PlayerPersistentData.h"
#include "replay/ReplaysData.h"

namespace content {

void bootGame(const Catalogue& catalogue) {
    if (!GameFlowData::gInstance()) wd::instantiate(gameFlowDataPrefab(catalogue));
    // Built from a template so that it knows it outlives its scene when it wakes: the flag set on a
    // component already awake comes too late.
    if (!PlayerPersistentData::gInstance())
        wd::instantiate(wd::Prefab{"PlayerPersistentData", [](wd::GameObject& root) {
                                       root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad = true;
                                   }});
    if (!ReplaysData::Instance()) wd::GameObject::create("ReplaysData")->addComponent<ReplaysData>();
}

GameController* buildGameplayScene() {
    wd::Engine& engine = wd::Engine::current();
    auto* world = engine.findSystem<wd::PhysicsWorld>();
    if (!world) world = &engine.emplaceSystem<wd::PhysicsWorld>();
    world->setGravity({0, kGravity, 0});
    world->setLayerCollision(GameLayers::Doll, GameLayers::Doll, false);
    world->setLayerCollision(GameLayers::PropPlacer, GameLayers::Doll, false);
    world->setLayerCollision(GameLayers::PropPlacer, GameLayers::Prop, false);
    wd::GameObject::create("GameTimeManager")->addComponent<GameTimeManager>();
    return wd::GameObject::create("GameController")->addComponent<GameController>();
}

} // namespace content
