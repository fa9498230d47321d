// 3,000 live particles (a third of them blood that collides with the level) and 100 blood splats
// at 1280 × 720 through SDL's software renderer. Three figures: the frame without effects, the same
// frame with them, and the raw SDL_RenderGeometry calls of the effects' triangles; the engine's own
// work for the effects is (with − without) − raw.
#include "core/BloodSpatterSurface.h"
#include "core/GameEffects.h"
#include "core/GameLayers.h"
#include "core/GameParticlesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

using namespace wd;

namespace {

struct EffectsScene {
    Engine engine;
    Renderer& renderer = engine.emplaceSystem<Renderer>();
    PhysicsWorld& physics = engine.emplaceSystem<PhysicsWorld>();
    std::vector<GameObject*> effects;

    EffectsScene() {
        renderer.createOffscreen(1280, 720);
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(Vec3(0, 4, -10));
        cam->addComponent<Camera>()->orthographicSize = 10;
        GameObject* ground = GameObject::create("Ground");
        ground->setLayer(GameLayers::Ground);
        ground->transform().setPosition(Vec3(0, -1, 0));
        ground->addComponent<BoxCollider>()->setSize(Vec3(60, 2, 1));
        auto* look = ground->addComponent<SpriteRenderer>();
        look->setSize(Vec2(60, 2));
        look->color = Color::bytes(70, 72, 76);
        GameParticlesManager::create();
        engine.runFrame(1.0 / 60.0);
        // Ten looping emitters of 300 particles each; three of them bleed onto the ground.
        for (int i = 0; i < 10; ++i) {
            const bool bloody = i < 3;
            GameObject* e = GameEffects::instantiate(bloody ? "Blood" : (i % 2 ? "sparks" : "dust"), nullptr);
            e->transform().setPosition(Vec3(-12 + float(i) * 2.6f, 6, 0));
            auto* ps = e->getComponentInChildren<ParticleSystem>();
            ps->looping = true;
            ps->duration = 1;
            ps->bursts.clear();
            ps->startLifetime = FloatRange(0.9f, 1.0f);
            ps->rateOverTime = 320;
            ps->maxParticles = 300;
            effects.push_back(e);
        }
        // A hundred splats along the ground; no more are made.
        BloodSpatterSurface::maxSplats = 100;
        auto* surface = effects[0]->getComponentInChildren<BloodSpatterSurface>();
        ParticleCollisionEvent hit;
        for (int i = 0; i < 100; ++i) {
            hit.intersection = Vec3(-30 + float(i) * 0.6f, 0, 0);
            surface->OnParticleCollision(hit);
        }
        for (int i = 0; i < 90; ++i) engine.runFrame(1.0 / 60.0); // up to their full count
    }

    // Effects and splats in or out of the scene (the same frame otherwise).
    void showEffects(bool on) {
        for (GameObject* e : effects) e->setActive(on);
        for (GameObject* splat : BloodSpatterSurface::splats()) splat->setActive(on);
    }

    size_t liveParticles() const {
        size_t n = 0;
        for (GameObject* e : effects)
            for (auto* ps : e->getComponentsInChildren<ParticleSystem>()) n += ps->particleCount();
        return n;
    }
};

// One engine for every benchmark (objects go to the engine made last).
EffectsScene& scene(bool withEffects) {
    static auto* s = new EffectsScene();
    s->showEffects(withEffects);
    return *s;
}

void BM_FrameWithoutEffects(benchmark::State& state) {
    EffectsScene* s = &scene(false);
    for (auto _ : state) {
        s->engine.runFrame(1.0 / 60.0);
        SDL_RenderFlush(s->renderer.sdlRenderer());
    }
}

void BM_FrameWithEffects(benchmark::State& state) {
    EffectsScene* s = &scene(true);
    for (auto _ : state) {
        s->engine.runFrame(1.0 / 60.0);
        SDL_RenderFlush(s->renderer.sdlRenderer());
    }
    state.counters["particles"] = double(s->liveParticles());
    state.counters["splats"] = double(BloodSpatterSurface::splats().size());
}

// The same frames' triangles as raw SDL calls (recorded from one frame of each scene): what SDL's
// rasteriser costs, apart from the engine's own work.
void rawTriangles(benchmark::State& state, EffectsScene& scene) {
    std::vector<DrawList::Batch> batches;
    scene.renderer.drawList().setRecorder(&batches);
    scene.renderer.render();
    scene.renderer.drawList().setRecorder(nullptr);
    SDL_Renderer* r = scene.renderer.sdlRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const auto& batch : batches)
            SDL_RenderGeometry(r, batch.texture, batch.vertices.data(), int(batch.vertices.size()), batch.indices.data(),
                               int(batch.indices.size()));
        SDL_RenderFlush(r);
    }
    size_t triangles = 0;
    for (auto& batch : batches) triangles += batch.indices.size() / 3;
    state.counters["triangles"] = double(triangles);
}

void BM_RawTrianglesWithoutEffects(benchmark::State& state) { rawTriangles(state, scene(false)); }

void BM_RawTrianglesWithEffects(benchmark::State& state) { rawTriangles(state, scene(true)); }

} // namespace

BENCHMARK(BM_FrameWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTrianglesWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTrianglesWithEffects)->Unit(benchmark::kMillisecond);
