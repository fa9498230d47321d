/*
 * Clears projectiles and re-arms hazards when the level is reset, acting as the ISceneHazards
 * provider through Hook. The component registers itself on awake and withdraws when destroyed, so
 * the hook follows its life.
 */
#include "props/SceneHazards.h"

#include "common/Hook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "props/Arrow.h"
#include "props/ArrowShower.h"
#include "props/ArrowTurret.h"
#include "props/BladeTurret.h"
#include "props/Boxing.h"
#include "props/ExplodingBlade.h"
#include "props/FieldCannon.h"

SceneHazards& SceneHazards::ensure() {
    // If the hook holds some other ISceneHazards, the cast gives null and a new SceneHazards takes
    // its place.
    if (auto* existing = dynamic_cast<SceneHazards*>(Hook<ISceneHazards>::peek())) return *existing;
    auto* provider = wd::GameObject::create("SceneHazards")->addComponent<SceneHazards>();
    // Set here as well as in awake, so the result does not depend on when awake runs.
    Hook<ISceneHazards>::set(provider);
    return *provider;
}

void SceneHazards::awake() { Hook<ISceneHazards>::set(this); }
void SceneHazards::onDestroy() { Hook<ISceneHazards>::clear(this); }

void SceneHazards::ResetSceneHazards() {
    wd::Scene& scene = gameObject().scene();
    // Projectiles are destroyed; the hazards further down stay and are reset in place.
    for (Arrow* arrow : scene.findObjectsOfType<Arrow>(true)) arrow->gameObject().destroy();
    for (ExplodingBlade* blade : scene.findObjectsOfType<ExplodingBlade>(true)) blade->gameObject().destroy();
    for (ArrowTurret* turret : scene.findObjectsOfType<ArrowTurret>(true)) turret->ResetObject();
    for (ArrowShower* shower : scene.findObjectsOfType<ArrowShower>(true)) shower->ResetShower();
    for (BladeTurret* turret : scene.findObjectsOfType<BladeTurret>(true)) turret->allowShoot();
    for (Boxing* glove : scene.findObjectsOfType<Boxing>(true)) glove->ResetBoxing();
    for (FieldCannon* cannon : scene.findObjectsOfType<FieldCannon>(true)) cannon->Reload();
}
