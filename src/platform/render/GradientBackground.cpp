#include "platform/render/GradientBackground.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace wd {

namespace {
constexpr int kMostRows = 4096;
uint64_t gStripVersions = 0; // unique over every gradient, so a reused address never finds a stale texture
} // namespace

GradientBackground::~GradientBackground() {
    TextureCache::forgetOwner(this);
    if (strip_) SDL_FreeSurface(strip_);
}

void GradientBackground::repaint(int columns, int rows) {
    if (strip_ && strip_->w == columns && strip_->h == rows && paintedTop_ == top && paintedBottom_ == bottom) return;
    if (!strip_ || strip_->w != columns || strip_->h != rows) {
        if (strip_) SDL_FreeSurface(strip_);
        strip_ = SDL_CreateRGBSurfaceWithFormat(0, columns, rows, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!strip_) return;
    }
    // Each row takes the colour at its centre, as the gradient's triangles did.
    for (int y = 0; y < rows; ++y) {
        float t = (float(y) + 0.5f) / float(rows);
        SDL_Color c = DrawList::toSDL(lerp(top, bottom, t));
        SDL_Rect row{0, y, columns, 1};
        SDL_FillRect(strip_, &row, SDL_MapRGBA(strip_->format, c.r, c.g, c.b, c.a));
    }
    paintedTop_ = top;
    paintedBottom_ = bottom;
    version_ = ++gStripVersions;
}

void GradientBackground::draw(DrawContext& context) {
    if (!context.camera) return;
    auto [lo, hi] = context.camera->worldBounds();
    Vec2 corners[4] = {context.worldToPixels.apply(Vec2(lo.x, hi.y)), context.worldToPixels.apply(Vec2(hi.x, hi.y)),
                       context.worldToPixels.apply(Vec2(hi.x, lo.y)), context.worldToPixels.apply(Vec2(lo.x, lo.y))};
    Vec2 tl = corners[0], br = corners[0];
    for (const Vec2& c : corners) {
        tl = glm::min(tl, c);
        br = glm::max(br, c);
    }
    int rows = std::clamp(int(std::lround(br.y - tl.y)), 1, kMostRows);
    // As wide as the view, so the copy is row by row with no stretching (a one-pixel strip
    // stretched across costs the software renderer several times more).
    int columns = std::clamp(int(std::lround(br.x - tl.x)), 1, kMostRows);
    repaint(columns, rows);
    SDL_Texture* texture = TextureCache::get(context.renderer, this, version_, strip_);
    if (!texture) return;
    // Rows map one to one onto the view's pixels: no filtering wanted, and an opaque sky needs no blending.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, top.a >= 1 && bottom.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    DrawList& list = context.list;
    list.setTexture(texture);
    list.quad(tl, br, SDL_Color{255, 255, 255, 255}, Vec2(0, 0), Vec2(1, 1));
    list.setTexture(nullptr);
}

} // namespace wd
