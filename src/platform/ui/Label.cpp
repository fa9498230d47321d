/*
 * Sizes the widget from its text and draws that text as one picture. The setters lead to
 * refreshSize(), and drawWidget() calls it again to catch changes to the public fields, which
 * announce nothing themselves. Measuring happens at scale 1 and drawing at the context's scale;
 * drawnSize_ carries the fitted font size from one to the other.
 */
#include "platform/ui/Label.h"

#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMarkup.h"

#include <cmath>

namespace wd {

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    refreshSize();
}

void Label::setFontSize(int size) {
    fontSize_ = drawnSize_ = std::max(1, size);
    refreshSize();
}

void Label::setSize(Vec2 size) {
    Widget::setSize(size);
    // A new width changes the line breaks and with them the height. refreshSize() calls
    // Widget::setSize() by its qualified name, so it does not come back here.
    if (overflow == Overflow::Wrap) refreshSize();
}

std::string Label::plainText() const { return colorTags ? stripColorTags(text_) : text_; }

TextStyle Label::styleAt(float scale) const {
    TextStyle s;
    s.pixelSize = std::max(1, int(std::lround(float(drawnSize_) * scale)));
    s.font = fontStyle;
    s.color = Color::white();
    s.align = alignment;
    s.maxWidth = overflow == Overflow::Wrap ? int(std::lround(width() * scale)) : 0;
    s.lineSpacing = lineSpacing;
    s.colorTags = colorTags;
    s.effect = effect;
    s.effectColor = effectColor;
    s.effectDistance = std::max(1, int(std::lround(scale * float(fontSize_) / 16.0f)));
    return s;
}

void Label::refreshSize() {
    TextStyle s = styleAt(1.0f);
    s.pixelSize = fontSize_; // measured at its own size first
    // This runs on every draw, so unchanged input stops here before the text is measured. The wrap
    // width is part of the style and needs no test of its own.
    if (measured_ && measuredText_ == text_ && measuredStyle_ == s && measuredFit_ == fitWidth) return;
    measured_ = true;
    measuredText_ = text_;
    measuredStyle_ = s;
    measuredFit_ = fitWidth;
    Vec2 m = TextImage::measure(text_, s);
    drawnSize_ = fontSize_;
    if (fitWidth > 0 && overflow == Overflow::ResizeFreely && m.x > fitWidth) {
        const int smallest = std::max(1, int(std::ceil(float(fontSize_) * 0.6f)));
        // With size 24, fitWidth 200 and a measured width of 250, the first try is floor(24 * 200
        // / 250) = 19 and the lower limit ceil(14.4) = 15. At that limit the text may still be
        // wider than fitWidth.
        drawnSize_ = std::max(smallest, int(std::floor(float(fontSize_) * fitWidth / m.x)));
        // Glyphs do not scale exactly with the size: step down until it fits.
        for (;;) {
            s.pixelSize = drawnSize_;
            m = TextImage::measure(text_, s);
            if (m.x <= fitWidth || drawnSize_ <= smallest) break;
            --drawnSize_;
        }
    }
    if (overflow == Overflow::ResizeFreely) Widget::setSize(m);
    else Widget::setSize(Vec2(width(), m.y));
}

void Label::drawWidget(UIDrawContext& context) {
    refreshSize();
    float a = finalAlpha();
    if (a <= 0 || text_.empty()) return;
    TextStyle style = styleAt(context.scale);
    image_.update(text_, style);
    SDL_Texture* texture = image_.texture(context.renderer);
    if (!texture) return;
    // The picture in UI units, placed in the widget's rectangle by the alignment.
    const float inv = 1.0f / context.scale;
    // Margin around the text in the picture, in pixels. It is taken out of the alignment sums so
    // that the glyphs, not the margin, meet the widget's edge.
    const int pad = style.effect == TextEffect::None ? 0 : std::max(1, style.effectDistance);
    Vec2 picture = Vec2(float(image_.width()), float(image_.height())) * inv;
    Vec2 lo = localMin(), hi = localMax();
    float textW = picture.x - 2.0f * float(pad) * inv;
    float x = alignment == TextAlign::Left ? lo.x : alignment == TextAlign::Right ? hi.x - textW : (lo.x + hi.x - textW) * 0.5f;
    float yTop = (lo.y + hi.y) * 0.5f + (picture.y - 2.0f * float(pad) * inv) * 0.5f;
    Vec2 qlo(x - float(pad) * inv, yTop + float(pad) * inv - picture.y);
    Vec2 qhi = qlo + picture;
    // Snap to whole pixels when the label is not rotated or scaled, so the text stays crisp.
    Affine2 m = context.uiToPixels;
    if (std::fabs(m.ax.y) < 1e-4f && std::fabs(m.ay.x) < 1e-4f) {
        // The top left corner decides the shift: (100.4, 50.6) rounds to (100, 51), so the whole
        // map moves by (-0.4, 0.4).
        Vec2 p = m.apply(Vec2(qlo.x, qhi.y));
        Vec2 snapped(std::round(p.x), std::round(p.y));
        m.origin += snapped - p;
    }
    emitImageQuad(context.list, texture, m, qlo, qhi, (color * stateTint).withAlpha(a), false, false);
}

} // namespace wd
