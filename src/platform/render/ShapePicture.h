#pragma once
#include "platform/core/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/Color.h"

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;

namespace wd {

class DrawList;
struct Mesh;

// A large shape drawn from a picture of itself. Renderers without a GPU fill big blended
// triangles slowly (a full-screen panel or ground costs milliseconds) but copy a picture fast, so
// a shape that covers many pixels, sits square to the screen and keeps its look from one frame to
// the next is rasterised once into a picture and copied from then on. Anything else (small,
// turned, or changing every frame) is drawn as triangles as before.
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
    static constexpr float kSmallestArea = 96 * 96;

private:
    bool rasterise(const Mesh& mesh, const Affine2& toPixels, const Color& tint, Vec2 lo, int width, int height);

    SDL_Surface* picture_ = nullptr;
    uint64_t version_ = 0; // of the picture, for the texture cache
    // What the picture shows, and what the last frame asked for.
    struct Look {
        uint64_t mesh = 0;
        Vec2 scale{0, 0};
        Color tint;
        int width = 0, height = 0;
        bool operator==(const Look&) const = default;
    };
    Look shown_, asked_;
    bool hasPicture_ = false;
};

} // namespace wd
