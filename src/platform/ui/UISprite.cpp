/*
 * Draws a widget as an image or, without one, as a mesh built from its shape. Setters store the
 * look, and drawWidget combines it with the tint, alpha and fill on each draw.
 */
#include "platform/ui/UISprite.h"

#include "platform/render/SpriteRenderer.h"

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
    // An amount has no effect without a direction, so a horizontal one is chosen if none was set.
    if (fill_.direction == FillDirection::None) fill_.direction = FillDirection::Horizontal;
}

void UISprite::setFillDirection(FillDirection direction, bool inverted) {
    fill_.direction = direction;
    fill_.inverted = inverted;
}

void UISprite::drawWidget(UIDrawContext& context) {
    float a = finalAlpha();
    if (a <= 0 || size().x <= 0 || size().y <= 0) return;
    Color tint = (color * stateTint).withAlpha(a * stateTint.a);
    Affine2 m = context.uiToPixels;
    // Negating an axis mirrors the drawing about the local origin, so an off-centre pivot also
    // moves it.
    if (flipX) m.ax = -m.ax;
    if (flipY) m.ay = -m.ay;
    if (image_) {
        emitImageQuad(context.list, image_->texture(context.renderer), m, localMin(), localMax(), tint, false, false, fill_);
        return;
    }
    const Mesh& mesh = cache_.get(shape_, size(), pivot, context.uiToPixels.scale(), fill_);
    // Emits the mesh directly when the picture reports that it did not draw.
    if (!picture_.draw(context.list, context.renderer, mesh, cache_.version(), m, tint)) emitMesh(context.list, mesh, m, tint);
}

} // namespace wd
