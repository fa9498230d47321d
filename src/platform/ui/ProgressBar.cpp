/*
 * Holds a value from 0 to 1 and shows it as a sprite's fill and a thumb's position. On a Slider,
 * presses and drags go through setFromPointer() into setValue(), which clamps and snaps the value,
 * redraws, and then tells onChange.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UISprite.h"

#include <algorithm>
#include <cmath>

namespace wd {

void ProgressBar::setForeground(UISprite* foreground) {
    foreground_.reset(foreground);
    if (foreground)
        foreground->setFillDirection(direction == Direction::LeftToRight ? FillDirection::Horizontal : FillDirection::Vertical);
    refresh();
}

void ProgressBar::setThumb(GameObject* thumb) {
    thumb_.reset(thumb);
    refresh();
}

void ProgressBar::setValue(float value) {
    float v = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    // With 5 steps the stops are quarters: 0.6 * 4 = 2.4 rounds to 2 and gives 0.5. A count of 1
    // is excluded because it would divide by zero.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    refresh();
    onChange.invoke(value_);
}

void ProgressBar::refresh() {
    if (UISprite* fg = foreground_.get()) fg->setFillAmount(value_);
    GameObject* thumb = thumb_.get();
    Widget* bar = getComponent<Widget>();
    if (thumb && bar) {
        Vec2 lo = bar->localMin(), hi = bar->localMax();
        // The bar's local bounds go straight into the thumb's local position, which fits a thumb
        // that is a direct child of the bar.
        Vec3 p = thumb->transform().localPosition();
        if (direction == Direction::LeftToRight) p.x = lo.x + (hi.x - lo.x) * value_;
        else p.y = lo.y + (hi.y - lo.y) * value_;
        thumb->transform().setLocalPosition(p);
    }
}

void Slider::awake() {
    if (Widget* w = getComponent<Widget>()) w->raycastTarget = true;
    ProgressBar::awake();
}

void Slider::setFromPointer(const PointerEvent& e) {
    Widget* bar = getComponent<Widget>();
    if (!bar) return;
    // The inverse transform keeps this right for a moved, turned or scaled bar; a pointer past
    // either end is clamped in setValue().
    Vec2 local = Affine2::of(transform()).inverse().apply(e.position);
    Vec2 lo = bar->localMin(), hi = bar->localMax();
    float t = direction == Direction::LeftToRight ? (local.x - lo.x) / std::max(1e-4f, hi.x - lo.x)
                                                  : (local.y - lo.y) / std::max(1e-4f, hi.y - lo.y);
    setValue(t);
}

void Slider::onPress(bool pressed, const PointerEvent& e) {
    if (pressed) setFromPointer(e);
}

void Slider::onDrag(const PointerEvent& e) { setFromPointer(e); }

} // namespace wd
