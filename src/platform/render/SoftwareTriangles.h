#pragma once
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace wd {

// Draws a run of plain (untextured) triangles on SDL's software renderer at about the cost of the
// pixels they cover. SDL fills a triangle by testing every pixel of its bounding box and, when it
// blends, through a scratch picture of that box: a ground's fan seen close up or the long thin
// soft edge of a slope costs a screen of pixels for a few rows of them. So:
// - a closed fan of one opaque colour, or of colours that change only from row to row (a vertical
//   gradient), whose ring is convex (a shape's fill), is painted as rectangles row by row;
// - a triangle whose box is mostly empty (a slanting edge) is drawn a band of rows at a time, each
//   band clipped to where the triangle is, so SDL still decides every pixel and nothing changes.
// Everything else goes to SDL as it came, in the same order.
class SoftwareTriangles {
public:
    // `clip` is the renderer's clip rectangle for these triangles (none: the whole target), and is
    // the renderer's clip again on return.
    void draw(SDL_Renderer* renderer, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
              const SDL_Rect& clip, bool clipped);

    // Fans smaller than this many pixels, and triangles whose box holds fewer, are left to SDL.
    static constexpr int kSmallestArea = 64 * 64;

private:
    // The number of triangles from `first` that make one closed fan around a common centre; 0 if none.
    int closedFan(const int* indices, int triangles, int first) const;
    // Paints the fan's ring as rows of rectangles; false (nothing drawn) when it does not qualify.
    bool fillFan(SDL_Renderer* renderer, const SDL_Vertex* vertices, const int* indices, int fanTriangles,
                 const SDL_Rect& bounds);
    // True when the triangle's box within `bounds` is large and mostly empty.
    static bool sparse(const SDL_Vertex* vertices, const int* triangle, const SDL_Rect& bounds);
    void drawBanded(SDL_Renderer* renderer, const SDL_Vertex* vertices, const int* triangle, const SDL_Rect& bounds,
                    const SDL_Rect& clip, bool clipped, bool opaque);

    std::vector<SDL_Rect> rows_;
    std::vector<SDL_Color> rowColors_;
};

} // namespace wd
