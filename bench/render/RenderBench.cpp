// 2,000 sprites and 300 widgets at 1280 × 720 through SDL's software renderer: the engine's whole
// drawing pass against raw SDL_RenderGeometry calls that draw the very same triangles (recorded
// from one engine frame once the scene has settled), side by side.
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace wd;

namespace {

// The constructor does all the setup, so a benchmark that holds one has a settled scene and, in
// `recorded`, the batches of one complete frame.
struct BenchScene {
    // Members initialise in the order they are declared: the engine must come before the two
    // systems it creates, and the renderer before the UI system that takes its address.
    Engine engine;
    Renderer& renderer = engine.emplaceSystem<Renderer>();
    UISystem& ui = engine.emplaceSystem<UISystem>(&renderer);
    std::vector<DrawList::Batch> recorded;

    BenchScene() {
        renderer.createOffscreen(1280, 720);
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(Vec3(0, 0, -10));
        cam->addComponent<Camera>()->orthographicSize = 6;
        // The fixed seed scatters the sprites alike in each scene built, so both benchmarks work
        // on the same picture.
        RandomSource rng(42);
        const ShapeStyle shapes[] = {ShapeStyle::roundedRect(0.1f), ShapeStyle::ellipse(), ShapeStyle::rect(),
                                     ShapeStyle::capsule().withOutline(0.04f, Color::black())};
        for (int i = 0; i < 2000; ++i) {
            GameObject* o = GameObject::create("Sprite");
            o->transform().setPosition(Vec3(rng.range(-10.0f, 10.0f), rng.range(-5.5f, 5.5f), 0));
            o->transform().setLocalAngleZ(rng.range(0.0f, 360.0f));
            auto* s = o->addComponent<SpriteRenderer>();
            s->setShape(shapes[i % 4]);
            s->setSize(Vec2(rng.range(0.2f, 0.8f), rng.range(0.2f, 0.8f)));
            s->color = Color(rng.value(), rng.value(), rng.value(), 1);
            // Shapes repeat every 4 sprites and orders every 7, so each order holds all four
            // shapes: order 0 gets sprites 0, 7, 14 and 21, which have shapes 0, 3, 2 and 1.
            s->sortingOrder = i % 7;
        }
        // 300 widgets: 20 panels, each with 7 labels and 7 bars (14 more widgets a panel... 300 in all).
        UIRoot* root = UIRoot::create();
        int widgets = 0;
        for (int p = 0; p < 20; ++p) {
            UISprite* panel = UIBuilder::panel(&root->transform(), "Panel", Vec2(220, 150));
            // Five columns 260 apart and four rows 170 apart; the integer division picks the row.
            // Panel 7 is in column 2, row 1, at (0, 80).
            panel->transform().setLocalPosition(Vec3(-520 + float(p % 5) * 260, 250 - float(p / 5) * 170, 0));
            ++widgets;
            for (int k = 0; k < 7 && widgets < 300; ++k) {
                Label* l = UIBuilder::label(&panel->transform(), "Label", "Item [E37115]" + std::to_string(k) + "[-]", 16);
                l->transform().setLocalPosition(Vec3(-60, 60 - float(k) * 18, 0));
                ++widgets;
                UISprite* bar = UIBuilder::panel(&panel->transform(), "Bar", Vec2(90, 10));
                bar->transform().setLocalPosition(Vec3(50, 60 - float(k) * 18, 0));
                // Fills run from 1/8 to 7/8, so no bar is quite empty or quite full.
                bar->setFillAmount(float(k + 1) / 8.0f);
                ++widgets;
            }
        }
        while (widgets < 300) {
            UIBuilder::label(&root->transform(), "Extra", "x", 16);
            ++widgets;
        }
        engine.runFrame(1.0 / 60.0); // wakes everything, builds meshes and text
        renderer.render();           // shapes that held their look now come from their pictures
        renderer.drawList().setRecorder(&recorded);
        renderer.render();
        // Detached so that the timed renders do no recording and `recorded` keeps just this frame.
        renderer.drawList().setRecorder(nullptr);
    }
};

void BM_EngineDrawingPass(benchmark::State& state) {
    BenchScene s; // built afresh for each benchmark: no other scene's sprites are drawn with it
    for (auto _ : state) {
        // No engine frame runs in the loop, so the time is that of drawing an unchanging scene,
        // without its updates.
        s.renderer.render();
        // SDL may queue draw commands; the flush makes their execution count in this iteration's
        // time.
        SDL_RenderFlush(s.renderer.sdlRenderer());
    }
    size_t triangles = 0;
    for (auto& b : s.recorded) triangles += b.indices.size() / 3;
    state.counters["triangles"] = double(triangles);
    state.counters["drawCalls"] = double(s.recorded.size());
}

void BM_RawRenderGeometry(benchmark::State& state) {
    // Must outlive the loop: the batches point to textures that this scene's renderer uses.
    BenchScene s;
    SDL_Renderer* r = s.renderer.sdlRenderer();
    for (auto _ : state) {
        // The last batch of the previous iteration may have left its clip set, which would cut off
        // the background fill below.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Rect all{0, 0, 1280, 720};
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 40, 44, 52, 255);
        SDL_RenderFillRect(r, &all);
        // Geometry without a texture takes the renderer's draw blend mode, so it must be back to
        // blending before the batches, or translucent shapes would overwrite what is behind them.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const auto& b : s.recorded) {
            // SDL keeps a clip until it is changed, so a batch without one has to clear its
            // predecessor's.
            if (b.clip) SDL_RenderSetClipRect(r, &*b.clip);
            else SDL_RenderSetClipRect(r, nullptr);
            SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(), int(b.indices.size()));
        }
        SDL_RenderFlush(r);
    }
}

} // namespace

BENCHMARK(BM_RawRenderGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineDrawingPass)->Unit(benchmark::kMillisecond);
