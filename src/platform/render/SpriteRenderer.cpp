/*
 * Draws a sprite as a picture quad or a vector shape through one map from local units to pixels.
 * An image, when set, takes precedence over the shape and goes out as two textured triangles. A
 * shape gets its mesh from the cache and is copied from its rasterised picture, or emitted as
 * triangles when that declines. Both paths stop early when the context says nothing may show.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/DrawList.h"

#include <algorithm>

namespace wd {

void SpriteRenderer::setImage(std::shared_ptr<Image> image, float pixelsPerUnit) {
    image_ = std::move(image);
    // A null image or a scale of zero or less keeps the old size. A 200x100 picture at 100 pixels
    // a unit becomes 2x1 units.
    if (image_ && pixelsPerUnit > 0) size_ = Vec2(float(image_->width()), float(image_->height())) / pixelsPerUnit;
}

void SpriteRenderer::setShape(ShapeStyle shape) {
    shape_ = std::move(shape);
    cache_.invalidate();
}

void emitImageQuad(DrawList& list, SDL_Texture* texture, const Affine2& toPixels, Vec2 lo, Vec2 hi, const Color& tint, bool flipX,
                   bool flipY, const FillRange& fill) {
    if (!texture) return;
    Vec2 uv0(0, 1), uv1(1, 0); // uv y runs down the picture, local y runs up
    if (fill.direction != FillDirection::None) {
        float a = std::clamp(fill.amount, 0.0f, 1.0f);
        if (a <= 0) return;
        // Quad and uvs are cut by the same share, so the picture is cropped, not squeezed: 0.25 of
        // x from 0 to 100 ends at 25 with u 0.25, or inverted starts at 75 with u 0.75.
        if (fill.direction == FillDirection::Horizontal) {
            if (!fill.inverted) {
                hi.x = lo.x + (hi.x - lo.x) * a;
                uv1.x = a;
            } else {
                lo.x = hi.x - (hi.x - lo.x) * a;
                uv0.x = 1 - a;
            }
        } else {
            if (!fill.inverted) {
                hi.y = lo.y + (hi.y - lo.y) * a;
                uv1.y = 1 - a;
            } else {
                lo.y = hi.y - (hi.y - lo.y) * a;
                uv0.y = a;
            }
        }
    }
    if (flipX) std::swap(uv0.x, uv1.x);
    if (flipY) std::swap(uv0.y, uv1.y);
    list.setTexture(texture);
    SDL_Color c = DrawList::toSDL(tint);
    int a = list.vertex(toPixels.apply(lo), c, uv0);
    int b = list.vertex(toPixels.apply(Vec2(hi.x, lo.y)), c, Vec2(uv1.x, uv0.y));
    int d = list.vertex(toPixels.apply(hi), c, uv1);
    int e = list.vertex(toPixels.apply(Vec2(lo.x, hi.y)), c, Vec2(uv0.x, uv1.y));
    list.triangle(a, b, d);
    list.triangle(a, d, e);
}

void SpriteRenderer::draw(DrawContext& context) {
    if (color.a <= 0) return;
    Affine2 local = worldMap();
    // The pivot is the local origin, so negating an axis mirrors the sprite around its pivot.
    if (flipX) local.ax = -local.ax;
    if (flipY) local.ay = -local.ay;
    const Affine2 toPixels = context.worldToPixels * local;
    if (image_) {
        Vec2 lo = -pivot_ * size_;
        if (!context.mayShow(toPixels, lo, lo + size_)) return;
        // The flip already mirrors the quad; keep the picture's uvs as they are.
        emitImageQuad(context.list, image_->texture(context.renderer), toPixels, lo, lo + size_, color, false, false, fill_);
        return;
    }
    const Mesh& mesh = cache_.get(shape_, size_, pivot_, context.pixelsPerUnit * local.scale(), fill_);
    if (!context.mayShow(toPixels, mesh.boundsMin, mesh.boundsMax)) return;
    if (!picture_.draw(context.list, context.renderer, mesh, cache_.version(), toPixels, color))
        emitMesh(context.list, mesh, toPixels, color);
}

} // namespace wd
