#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/SoftwareTriangles.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace wd {

// Collects a frame's drawing and hands it to SDL at end() in as few calls as possible: one call
// per run of triangles that share a texture and a clip rectangle; square pictures as copies and
// one-colour rectangles as fills. Because the whole frame is known before anything is drawn, it
// can be weighed against the frame drawn last: a frame identical to it is left undrawn (the
// target still shows it), and on a target that keeps its pixels only the part where the two
// differ is drawn again.
class DrawList {
public:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::optional<SDL_Rect> clip;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    // How much of the frame end() draws.
    enum class Redraw {
        All,         // everything (captures, benchmarks)
        Changes,     // nothing when the frame is the very one drawn last, else everything
        ChangedArea, // as Changes, but only the area that changed (a target that keeps its pixels)
    };
    struct Drawn {
        bool any = true;              // false: nothing was drawn, the target shows the last frame
        std::optional<SDL_Rect> area; // the part drawn again; none: the whole target
    };

    void begin(SDL_Renderer* renderer);
    // Draws the frame. A batch counts as drawn last time only when it is the same, byte for
    // byte, with the very same texture.
    Drawn end(Redraw redraw = Redraw::All);
    // Draws the last frame again (for a target that may not have kept it).
    void redrawLast();
    SDL_Renderer* renderer() const { return renderer_; }

    void setTexture(SDL_Texture* texture);
    void setClip(const std::optional<SDL_Rect>& clip);
    const std::optional<SDL_Rect>& clip() const { return clip_; }

    // Paints `rect` with an opaque colour, replacing what is there (a camera's background).
    void fill(const SDL_Rect& rect, const SDL_Color& color);

    // Appends a vertex and returns its index in the current batch.
    int vertex(Vec2 pixel, const SDL_Color& color, Vec2 uv = Vec2(0, 0)) {
        frame_.vertices.push_back(SDL_Vertex{SDL_FPoint{pixel.x, pixel.y}, color, SDL_FPoint{uv.x, uv.y}});
        return int(frame_.vertices.size() - batchVertex_) - 1;
    }
    int nextIndex() const { return int(frame_.vertices.size() - batchVertex_); }
    void triangle(int a, int b, int c) {
        frame_.indices.push_back(a);
        frame_.indices.push_back(b);
        frame_.indices.push_back(c);
    }
    // A textured or plain axis-aligned quad in pixels (uv0 top-left, uv1 bottom-right).
    void quad(Vec2 topLeft, Vec2 bottomRight, const SDL_Color& color, Vec2 uv0 = Vec2(0, 0), Vec2 uv1 = Vec2(1, 1));
    // Closes the current batch (the next triangles start a new one).
    void flush();

    // Every batch closed from now on is also copied here (benchmarks replay them raw); with
    // `draw` false the batches are only recorded, so building a frame is timed apart from drawing it.
    void setRecorder(std::vector<Batch>* recorder, bool draw = true) {
        recorder_ = recorder;
        recordOnly_ = recorder && !draw;
    }
    size_t drawCalls() const { return drawCalls_; }

    static SDL_Color toSDL(const Color& c) { return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()}; }

private:
    struct Command {
        SDL_Texture* texture = nullptr;
        uint64_t textureSerial = 0; // tells a texture from a later one at the same address
        bool fill = false;          // an opaque fill of `clip` in `color`, else triangles
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        SDL_Color color{0, 0, 0, 0};
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void clear() {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
    };

    // Draws the frame, or only the part of it within `area`.
    void draw(const Frame& frame, const SDL_Rect* area);
    // The pixels a command may touch (its vertices' box, within its clip).
    static SDL_Rect bounds(const Frame& frame, const Command& c);
    static bool sameCommand(const Frame& a, const Command& ca, const Frame& b, const Command& cb);
    // `clip`: the renderer's clip rectangle for the command (none when `clipped` is false).
    void drawTriangles(const Frame& frame, const Command& c, const SDL_Rect& clip, bool clipped);
    // True when the triangles are all quad() calls square to the screen; fills rects_ and uvs_.
    bool plainQuads(const SDL_Vertex* vertices, size_t vertexCount, const int* indices, size_t indexCount);
    bool fillPlainQuads(const SDL_Vertex* vertices);
    bool copyTexturedQuads(SDL_Texture* texture, const SDL_Vertex* vertices);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::optional<SDL_Rect> clip_;
    Frame frame_, last_;
    size_t batchVertex_ = 0, batchIndex_ = 0;
    SDL_Renderer* lastRenderer_ = nullptr;
    SDL_Renderer* knownRenderer_ = nullptr; // the renderer `software_` was asked of
    bool software_ = false;
    SoftwareTriangles softwareTriangles_;
    bool hasLast_ = false;
    std::vector<SDL_FRect> rects_, uvs_;
    std::vector<Batch>* recorder_ = nullptr;
    bool recordOnly_ = false;
    size_t drawCalls_ = 0;
};

} // namespace wd
