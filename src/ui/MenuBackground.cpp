#include "ui/MenuBackground.h"

#include "content/Catalogue.h"
#include "content/GameplayScene.h"
#include "core/Doll.h"
#include "core/GameFlowData.h"
#include "core/GameLayers.h"
#include "core/Ground.h"
#include "ui/PhysicVisualMenu.h"
#include "core/SlowTimeOnHit.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "props/PropRegistry.h"
#include "ui/GameBoot.h"

void MenuCrashTimeline::Play() {
    if (played_ || !demo) return;
    played_ = true;
    startRoutine(run());
}

wd::Routine MenuCrashTimeline::run() {
    demo->startSimulate(); // a fast launch off the landing...
    co_await wd::realSeconds(launchSeconds);
    // ...then real speed until the zone over the crates slows it (unless it got there already).
    if (demo && !(slowZone && slowZone->slowing)) demo->NormalTime();
}

namespace scenes {
namespace {

// The doll's place relative to its root once PhysicVisualMenu has moved it.
const wd::Vec3 kDollOffset{-100, -15, 0};

void groundBox(wd::Transform* parent, wd::Vec2 center, wd::Vec2 size, bool visible) {
    wd::GameObject* piece = wd::GameObject::create("Ground", parent);
    piece->setLayer(GameLayers::Ground);
    piece->transform().setPosition(wd::Vec3(center, 0));
    piece->addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
    if (!visible) return;
    auto* sprite = piece->addComponent<wd::SpriteRenderer>();
    // Flat with a lighter rim: a gradient costs the software renderer per pixel.
    sprite->setShape(wd::ShapeStyle::rect().withOutline(0.08f, wd::Color::bytes(110, 118, 126)));
    sprite->color = wd::Color::bytes(66, 74, 84);
    sprite->setSize(size);
    sprite->sortingOrder = -5;
}

wd::GameObject* prop(wd::Transform* parent, const std::string& type, wd::Vec2 at) {
    try {
        wd::Prefab p = PropRegistry::instance().prefab(type, nlohmann::json::object(), "the menu's crash");
        wd::GameObject* o = wd::instantiate(p, parent);
        o->transform().setPosition(wd::Vec3(at, 0));
        return o;
    } catch (const std::exception& e) {
        wd::Log::error(std::string("The menu's crash has no ") + type + ": " + e.what());
        return nullptr;
    }
}

} // namespace

PhysicVisualMenu* buildMenuBackground() {
    wd::Engine& engine = wd::Engine::current();
    auto* world = engine.findSystem<wd::PhysicsWorld>();
    if (!world) world = &engine.emplaceSystem<wd::PhysicsWorld>();
    world->setGravity({0, content::kGravity, 0});
    world->setLayerCollision(GameLayers::Doll, GameLayers::Doll, false);

    const content::Catalogue& catalogue = gameCatalogue();
    const wd::Vec2 dollAt{-3.0f, 2.5f};
    wd::GameObject* root = wd::GameObject::create("PhysicVisualMenu");
    root->setActive(false);
    root->transform().setPosition(wd::Vec3(dollAt, 0) - kDollOffset);
    wd::Transform* r = &root->transform();

    // A landing at the top, four steps down to the floor (the backdrop's ground is its look).
    const float floorTop = -6.75f, landingTop = 0.5f;
    groundBox(r, {-3.5f, (landingTop + floorTop) / 2}, {5, landingTop - floorTop}, true);
    for (int i = 0; i < 3; ++i) {
        const float top = landingTop - 2.2f * float(i + 1);
        groundBox(r, {-0.25f + 1.5f * float(i), (top + floorTop) / 2}, {1.5f, top - floorTop}, true);
    }
    groundBox(r, {0, -8.25f}, {80, 3}, false);
    groundBox(r, {17.5f, 0}, {2, 40}, false); // keeps the doll in view on the right

    auto* demo = root->addComponent<PhysicVisualMenu>();
    if (!catalogue.dolls.empty() && catalogue.dolls[0]) {
        wd::GameObject* d = wd::instantiate(catalogue.dolls[0]->prefab, r);
        demo->doll = d ? d->getComponent<Doll>() : nullptr;
    }
    for (wd::Vec2 at : {wd::Vec2{9, -6}, wd::Vec2{9, -4.6f}, wd::Vec2{10.4f, -6}, wd::Vec2{9.7f, -3.2f}}) prop(r, "Crate", at);
    for (float x : {12.0f, 13.4f, 14.8f})
        if (wd::GameObject* barrel = prop(r, "Barrel", {x, -5.9f})) demo->tnts.emplace_back(barrel);

    // The doll flying in over the crates slows the crash right down: it hangs there, broken.
    wd::GameObject* zone = wd::GameObject::create("SlowZone", r);
    zone->transform().setPosition({10.5f, 6, 0});
    zone->addComponent<wd::BoxCollider>(wd::Vec3(2, 8, 1))->setTrigger(true);
    auto* slow = zone->addComponent<SlowTimeOnHit>();
    slow->menuDummy = demo->doll;

    auto* timeline = root->addComponent<MenuCrashTimeline>();
    timeline->demo.reset(demo);
    timeline->slowZone.reset(slow);
    root->setActive(true);
    return demo;
}

} // namespace scenes
