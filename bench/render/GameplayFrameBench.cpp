// A frame of the real gameplay scene as a player meets it (opened through the scene manager after
// the first scene, as the game does: Double Stairs before launch, with its sky, hills and
// landmarks, ground and grass, trees, coins, the doll and the HUD with the mission panel) drawn by
// SDL's software renderer at 1280 × 720: the engine's drawing pass against the
// cheapest raw SDL drawing of the same picture, side by side. The raw side replays the batches
// the engine drew, each the cheapest way SDL has: a quad of one colour as a filled rectangle, a
// textured quad as a texture copy, anything else as geometry.
#include "platform/render/Renderer.h"
#include "support/BenchScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct GameplayFrame : wdbench::BenchScene {
    std::vector<wd::DrawList::Batch> recorded;

    GameplayFrame() {
        open(scenes::kGameplay, 240); // meshes, text, textures and shape pictures are built; the doll stands
        renderer->drawList().setRecorder(&recorded);
        renderer->render();
        renderer->drawList().setRecorder(nullptr);
    }
};

// The batch's triangles as axis-aligned quads of one colour (two triangles each), or false.
bool asQuads(const wd::DrawList::Batch& b, std::vector<SDL_FRect>& rects, std::vector<SDL_FRect>& uvs) {
    rects.clear();
    uvs.clear();
    if (b.indices.size() % 6 != 0) return false;
    const SDL_Color c0 = b.vertices.empty() ? SDL_Color{} : b.vertices[size_t(b.indices[0])].color;
    for (size_t i = 0; i < b.indices.size(); i += 6) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (size_t k = 0; k < 6; ++k) {
            const SDL_Vertex& v = b.vertices[size_t(b.indices[i + k])];
            if (v.color.r != c0.r || v.color.g != c0.g || v.color.b != c0.b || v.color.a != c0.a) return false;
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            u0 = std::min(u0, v.tex_coord.x), u1 = std::max(u1, v.tex_coord.x);
            v0 = std::min(v0, v.tex_coord.y), v1 = std::max(v1, v.tex_coord.y);
        }
        // Every corner of the quad on the box: an axis-aligned rectangle.
        for (size_t k = 0; k < 6; ++k) {
            const SDL_FPoint& p = b.vertices[size_t(b.indices[i + k])].position;
            if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
        }
        rects.push_back({x0, y0, x1 - x0, y1 - y0});
        uvs.push_back({u0, v0, u1 - u0, v1 - v0});
    }
    return true;
}

struct RawStep {
    const wd::DrawList::Batch* batch;
    std::vector<SDL_FRect> rects, uvs; // empty: draw as geometry
};

void BM_RawGameplayFrame(benchmark::State& state) {
    GameplayFrame f; // the same scene afresh for each side
    SDL_Renderer* r = f.renderer->sdlRenderer();
    std::vector<RawStep> plan;
    for (const auto& b : f.recorded) {
        RawStep s{&b, {}, {}};
        if (!asQuads(b, s.rects, s.uvs)) s.rects.clear(), s.uvs.clear();
        plan.push_back(std::move(s));
    }
    for (auto _ : state) {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const RawStep& s : plan) {
            const auto& b = *s.batch;
            if (b.clip) SDL_RenderSetClipRect(r, &*b.clip);
            else SDL_RenderSetClipRect(r, nullptr);
            if (s.rects.empty()) {
                SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                                   int(b.indices.size()));
            } else if (!b.texture) {
                const SDL_Color c = b.vertices[size_t(b.indices[0])].color;
                SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectsF(r, s.rects.data(), int(s.rects.size()));
            } else {
                int w = 0, h = 0;
                SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
                for (size_t i = 0; i < s.rects.size(); ++i) {
                    SDL_Rect src{int(std::lround(s.uvs[i].x * float(w))), int(std::lround(s.uvs[i].y * float(h))),
                                 int(std::lround(s.uvs[i].w * float(w))), int(std::lround(s.uvs[i].h * float(h)))};
                    SDL_RenderCopyF(r, b.texture, &src, &s.rects[i]);
                }
            }
        }
        SDL_RenderFlush(r);
    }
    size_t geometry = 0, quads = 0;
    for (const RawStep& s : plan) (s.rects.empty() ? geometry : quads) += 1;
    state.counters["geometryBatches"] = double(geometry);
    state.counters["quadBatches"] = double(quads);
}

void BM_EngineGameplayFrame(benchmark::State& state) {
    GameplayFrame f; // the same scene afresh for each side
    for (auto _ : state) {
        f.renderer->render();
        SDL_RenderFlush(f.renderer->sdlRenderer());
    }
    // WRECKDOLL_BENCH_FRAME=file.png keeps the frame, to see that it is the scene a player sees.
    if (const char* path = std::getenv("WRECKDOLL_BENCH_FRAME"); path && *path) f.renderer->readPixels().savePng(path, nullptr);
    size_t triangles = 0;
    for (auto& b : f.recorded) triangles += b.indices.size() / 3;
    state.counters["triangles"] = double(triangles);
    state.counters["drawCalls"] = double(f.recorded.size());
}

} // namespace

BENCHMARK(BM_RawGameplayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineGameplayFrame)->Unit(benchmark::kMillisecond);
