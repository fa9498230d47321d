#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace wd {

// Collects triangles and hands them to SDL_RenderGeometry in as few calls as possible: one call per
// run of triangles that share a texture and a clip rectangle.
class DrawList {
public:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::optional<SDL_Rect> clip;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    void begin(SDL_Renderer* renderer);
    void end() { flush(); }
    SDL_Renderer* renderer() const { return renderer_; }

    void setTexture(SDL_Texture* texture);
    void setClip(const std::optional<SDL_Rect>& clip);
    const std::optional<SDL_Rect>& clip() const { return clip_; }

    // Appends a vertex and returns its index in the current batch.
    int vertex(Vec2 pixel, const SDL_Color& color, Vec2 uv = Vec2(0, 0)) {
        vertices_.push_back(SDL_Vertex{SDL_FPoint{pixel.x, pixel.y}, color, SDL_FPoint{uv.x, uv.y}});
        return int(vertices_.size()) - 1;
    }
    int nextIndex() const { return int(vertices_.size()); }
    void triangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // A textured or plain axis-aligned quad in pixels (uv0 top-left, uv1 bottom-right).
    void quad(Vec2 topLeft, Vec2 bottomRight, const SDL_Color& color, Vec2 uv0 = Vec2(0, 0), Vec2 uv1 = Vec2(1, 1));
    void flush();

    // Every batch drawn from now on is also copied here (benchmarks replay them raw); with
    // `draw` false the batches are only recorded, so building a frame is timed apart from drawing it.
    void setRecorder(std::vector<Batch>* recorder, bool draw = true) {
        recorder_ = recorder;
        recordOnly_ = recorder && !draw;
    }
    size_t drawCalls() const { return drawCalls_; }

    static SDL_Color toSDL(const Color& c) { return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()}; }

private:
    bool allPlainQuads() const;
    bool copyTexturedQuads();
    bool fillPlainQuads();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::optional<SDL_Rect> clip_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch>* recorder_ = nullptr;
    bool recordOnly_ = false;
    size_t drawCalls_ = 0;
};

} // namespace wd
