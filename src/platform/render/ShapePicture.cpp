#include "platform/render/ShapePicture.h"

#include "platform/render/DrawList.h"
#include "platform/render/ShapeMesh.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wd {

namespace {
constexpr int kLargestSide = 4096;
uint64_t gPictureVersions = 0;                    // unique over every picture, so a reused address never finds a stale texture
float gPixelsLeft = ShapePicture::kPixelsPerPass; // of this drawing pass's share

// The mesh's vertices in pixels, tinted as emitMesh tints them.
void toVertices(const Mesh& mesh, const Affine2& toPixels, const Color& tint, Vec2 offset, std::vector<SDL_Vertex>& out) {
    out.clear();
    const bool plainTint = tint == Color::white();
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Color& m = mesh.colors[i];
        Color c = plainTint ? m : mesh.tinted[i] ? m * tint : m.withAlpha(m.a * tint.a);
        Vec2 p = toPixels.apply(mesh.positions[i]) - offset;
        out.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, DrawList::toSDL(c), SDL_FPoint{0, 0}});
    }
}
} // namespace

ShapePicture::~ShapePicture() {
    TextureCache::forgetOwner(this);
    if (picture_) SDL_FreeSurface(picture_);
}

bool ShapePicture::draw(DrawList& list, SDL_Renderer* renderer, const Mesh& mesh, uint64_t meshVersion, const Affine2& toPixels,
                        const Color& tint) {
    if (!renderer || mesh.indices.empty()) return false;
    Vec2 lo = toPixels.apply(mesh.positions.front()), hi = lo;
    for (const Vec2& p : mesh.positions) {
        Vec2 q = toPixels.apply(p);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // The picture's size depends only on the shape's, not on where within a pixel it sits, so a
    // shape that moves keeps its picture.
    // (The small allowance keeps rounding noise in the span from changing it.)
    const Vec2 extent = glm::ceil(hi - lo - Vec2(0.01f)) + Vec2(1, 1);
    lo = glm::floor(lo);
    if (extent.x * extent.y < kSmallestArea || extent.x > kLargestSide || extent.y > kLargestSide) return false;
    // A shape bigger than the screen (a ground seen close up) costs more to picture whole than to
    // fill where it shows, as SDL clips its triangles to the screen: its picture alone would take
    // tens of milliseconds to allocate, clear and upload in one frame.
    int screenW = 0, screenH = 0;
    if (SDL_GetRendererOutputSize(renderer, &screenW, &screenH) == 0 && extent.x * extent.y > float(screenW) * float(screenH))
        return false;

    // The axes to a 4096th of a pixel a unit: composing maps leaves noise in the last bits.
    Look look{meshVersion,  glm::round(toPixels.ax * 4096.0f), glm::round(toPixels.ay * 4096.0f), tint, int(extent.x),
              int(extent.y)};
    if (!look.looksLike(asked_)) {
        asked_ = look;
        askedFrames_ = 0;
    }
    ++askedFrames_;
    if (!hasPicture_ || !look.looksLike(shown_)) {
        // Only a look held for a few frames is worth a picture: a shape that changes every frame
        // (a growing bar, a fading panel) never pays for pictures it would throw away, nor does
        // one that moves with the physics (the view of a zooming camera), which holds still in
        // the frames that run no physics step. A shape whose last picture was soon thrown away
        // (a camera coming to rest) must hold its look for longer each time.
        if (askedFrames_ < steadyFramesNeeded_) return false;
        if (!painting_ || !look.looksLike(painted_)) {
            // A picture given up half-painted was thrown away too.
            if (painting_) steadyFramesNeeded_ = std::min(2 * steadyFramesNeeded_, kMostSteadyFrames);
            if (!startPicture(mesh, toPixels, tint, lo, look)) return false;
        }
        // Drawn as triangles until the last rows are in.
        if (!paintRows(mesh)) return false;
        shown_ = painted_;
        steadyFramesNeeded_ = framesShown_ > 0 && framesShown_ < kPaidOffFrames
                                  ? std::min(2 * steadyFramesNeeded_, kMostSteadyFrames)
                                  : kSteadyFrames;
        framesShown_ = 0;
    }
    SDL_Texture* texture = TextureCache::get(renderer, this, version_, picture_);
    if (!texture) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest); // drawn at its own size
    ++framesShown_;
    list.setTexture(texture);
    // The picture follows the shape's whole-pixel position; a move within a pixel is not worth a new one.
    list.quad(lo, lo + extent, SDL_Color{255, 255, 255, 255});
    return true;
}

void ShapePicture::startPass() { gPixelsLeft = kPixelsPerPass; }

bool ShapePicture::Look::looksLike(const Look& other) const {
    if (mesh != other.mesh || !(tint == other.tint) || width != other.width || height != other.height) return false;
    // A turn or scale that moves the shape's far edge by under half a pixel shows the same picture
    // (a camera coming to rest creeps through many such scales).
    const float span = float(std::max(width, height));
    const float unit = std::max({glm::length(ax), glm::length(ay), glm::length(other.ax), glm::length(other.ay)});
    auto near = [span, unit](float a, float b) { return std::abs(a - b) * span < 0.5f * unit; };
    return near(ax.x, other.ax.x) && near(ax.y, other.ax.y) && near(ay.x, other.ay.x) && near(ay.y, other.ay.y);
}

bool ShapePicture::startPicture(const Mesh& mesh, const Affine2& toPixels, const Color& tint, Vec2 lo, const Look& look) {
    hasPicture_ = false; // its pixels are painted over from here on
    painting_ = false;
    if (!picture_ || picture_->w != look.width || picture_->h != look.height) {
        if (picture_) SDL_FreeSurface(picture_);
        picture_ = SDL_CreateRGBSurfaceWithFormat(0, look.width, look.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!picture_) return false;
    }
    SDL_FillRect(picture_, nullptr, 0);
    // The shape as it stood now: it may move while the rows go in, the picture moves with it.
    toVertices(mesh, toPixels, tint, lo, paintVertices_);
    painted_ = look;
    paintedRows_ = 0;
    painting_ = true;
    return true;
}

bool ShapePicture::paintRows(const Mesh& mesh) {
    const int width = picture_->w, height = picture_->h;
    if (gPixelsLeft <= 0) return false;
    const int rows = std::min(height - paintedRows_, std::max(1, int(gPixelsLeft / float(width))));
    gPixelsLeft -= float(rows) * float(width);
    SDL_Renderer* painter = SDL_CreateSoftwareRenderer(picture_);
    if (!painter) return false;
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
    const SDL_Rect band{0, paintedRows_, width, rows};
    SDL_RenderSetClipRect(painter, &band); // SDL fills only the band's pixels of each triangle
    SDL_RenderGeometry(painter, nullptr, paintVertices_.data(), int(paintVertices_.size()), mesh.indices.data(),
                       int(mesh.indices.size()));
    SDL_RenderFlush(painter);
    SDL_DestroyRenderer(painter);
    // Blending onto a clear picture leaves colours multiplied by their coverage; the copy blends
    // them again, so divide it back out (or every soft edge would come out dark).
    SDL_LockSurface(picture_);
    for (int y = paintedRows_; y < paintedRows_ + rows; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture_->pixels) + y * picture_->pitch);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
    SDL_UnlockSurface(picture_);
    paintedRows_ += rows;
    if (paintedRows_ < height) return false;
    painting_ = false;
    version_ = ++gPictureVersions;
    hasPicture_ = true;
    return true;
}

} // namespace wd
