/*
 * Draws a widget as a picture when one is set, otherwise as a vector shape whose mesh is cached.
 * The setters only store state; drawWidget reads it on each draw, puts the focus ring down first
 * if asked, then emits the picture or the mesh with the same tint and fill.
 */
#include "platform/ui/UISprite.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Theme.h"

#include <algorithm>

namespace wd {

void UISprite::setShape(ShapeStyle shape) {
    shape_ = std::move(shape);
    cache_.invalidate();
}

void UISprite::setImage(std::shared_ptr<Image> image, bool useNativeSize) {
    image_ = std::move(image);
    if (useNativeSize) makePixelPerfect();
}

void UISprite::makePixelPerfect() {
    if (image_) setSize(Vec2(float(image_->width()), float(image_->height())));
}

void UISprite::setFillAmount(float amount) {
    fill_.amount = std::clamp(amount, 0.0f, 1.0f);
    // An amount needs a direction to act along, so horizontal is chosen when none was set; a
    // direction picked earlier is kept.
    if (fill_.direction == FillDirection::None) fill_.direction = FillDirection::Horizontal;
}

void UISprite::setFillDirection(FillDirection direction, bool inverted) {
    fill_.direction = direction;
    fill_.inverted = inverted;
}

void UISprite::drawWidget(UIDrawContext& context) {
    float a = finalAlpha();
    if (a <= 0 || size().x <= 0 || size().y <= 0) return;
    // finalAlpha already contains this colour's own alpha, so it replaces the product's alpha
    // instead of multiplying it again. With own alpha 0.5, opaque parents and a state alpha of
    // 0.5, the result is 0.25.
    Color tint = (color * stateTint).withAlpha(a * stateTint.a);
    if (focusRing) drawFocusRing(context, a);
    Affine2 m = context.uiToPixels;
    if (flipX) m.ax = -m.ax;
    if (flipY) m.ay = -m.ay;
    if (image_) {
        emitImageQuad(context.list, image_->texture(context.renderer), m, localMin(), localMax(), tint, false, false, fill_);
        return;
    }
    const Mesh& mesh = cache_.get(shape_, size(), pivot, context.uiToPixels.scale(), fill_);
    // The mesh is emitted directly only when the picture reports that it did not draw it.
    if (!picture_.draw(context.list, context.renderer, mesh, cache_.version(), m, tint)) emitMesh(context.list, mesh, m, tint);
}

// Drawn before the sprite itself: two rounded rectangles a little larger than it, so what shows
// is a band round its edge.
void UISprite::drawFocusRing(UIDrawContext& context, float alpha) {
    const Theme& theme = Theme::current();
    const float band = theme.focusRingWidth;
    const struct {
        float pad;
        Color color;
    } layers[] = {{band + 2, theme.focusRingEdge}, {band, theme.focusRing}};
    // The wider edge goes first, so the narrower band covers all of it but the outermost 2 units.
    for (size_t i = 0; i < 2; ++i) {
        const float pad = layers[i].pad;
        const Vec2 ringSize = size() + Vec2(2 * pad);
        // For a 100 by 40 sprite with pivot 0 and a pad of 5, the x pivot is 5/110, which puts the
        // ring's left side at -5.
        const Vec2 ringPivot = (pivot * size() + Vec2(pad)) / ringSize; // the same centre
        const Mesh& mesh = ringCache_[i].get(ShapeStyle::roundedRect(theme.buttonRadius + pad), ringSize, ringPivot,
                                             context.uiToPixels.scale(), FillRange{});
        emitMesh(context.list, mesh, context.uiToPixels, layers[i].color.withAlpha(layers[i].color.a * alpha));
    }
}

} // namespace wd
