#pragma once
#include "platform/core/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/Color.h"

#include <SDL_render.h>

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace wd {

class DrawList;
struct Mesh;

// A large shape drawn from a picture of itself. Renderers without a GPU fill big blended
// triangles slowly (a full-screen panel or ground costs milliseconds) but copy a picture fast, so
// a shape that covers more than a few pixels (up to the screen's) and keeps its look (turn and
// scale included) for a few frames is rasterised into a picture (over a few frames when it is
// big) and copied from then on. Anything else (tiny, huge, or changing) is drawn as triangles.
class ShapePicture {
public:
    ShapePicture() = default;
    ~ShapePicture();
    ShapePicture(const ShapePicture&) = delete;
    ShapePicture& operator=(const ShapePicture&) = delete;

    // Draws `mesh` (built as version `meshVersion`) tinted through `toPixels` from the picture;
    // false when the shape does not qualify and the caller draws the triangles.
    bool draw(DrawList& list, SDL_Renderer* renderer, const Mesh& mesh, uint64_t meshVersion, const Affine2& toPixels,
              const Color& tint);

    // Shapes smaller than this many pixels are cheap as triangles.
    static constexpr float kSmallestArea = 16 * 16;
    // The pixels all pictures together may paint in one drawing pass, so no frame pays for many
    // at once (a view coming to rest, a big ground's picture of millions of pixels): a picture
    // goes in a band of rows at a time over as many frames as it takes.
    static constexpr float kPixelsPerPass = 256 * 512;
    // The renderer calls this at the start of each drawing pass: a fresh share of pixels.
    static void startPass();

private:
    SDL_Surface* picture_ = nullptr;
    uint64_t version_ = 0; // of the picture, for the texture cache
    // What the picture shows, and what the last frame asked for.
    struct Look {
        uint64_t mesh = 0;
        Vec2 ax{0, 0}, ay{0, 0}; // the map's two axes in pixels a unit, turn and scale
        Color tint;
        int width = 0, height = 0;
        // The same picture would show both.
        bool looksLike(const Look& other) const;
    };
    // Starts painting `look` into the picture; false when no picture can be made.
    bool startPicture(const Mesh& mesh, const Affine2& toPixels, const Color& tint, Vec2 lo, const Look& look);
    // Paints the next rows this pass's share allows; true once the picture is whole.
    bool paintRows(const Mesh& mesh);

    Look shown_, asked_, painted_;
    bool hasPicture_ = false;
    bool painting_ = false; // painted_ is going into the picture a band at a time
    int paintedRows_ = 0;
    std::vector<SDL_Vertex> paintVertices_;
    int askedFrames_ = 0; // frames in a row the asked look has been drawn
    int framesShown_ = 0; // frames drawn from the current picture
    // Frames a look must hold before it gets a picture: a few, doubled each time a picture was
    // thrown away before it paid for itself.
    static constexpr int kSteadyFrames = 3, kPaidOffFrames = 30, kMostSteadyFrames = 96;
    int steadyFramesNeeded_ = kSteadyFrames;
};

} // namespace wd
