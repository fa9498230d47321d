/*
 * Turns a scroll view's state into the size and place of a thumb, and pointer input on the track
 * back into a scroll amount. Input never moves the thumb itself: it goes through scrollTo to the
 * view, and lateUpdate then reads the view and places the thumb. Both directions share thumbLength
 * and travel, which keeps them inverse to each other.
 */
#include "platform/ui/ScrollBar.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace wd {

void ScrollBar::awake() {
    if (UISprite* track = getComponent<UISprite>()) {
        track->raycastTarget = true;
        trackAlpha_ = track->color.a;
    }
}

float ScrollBar::thumbLength() const {
    const Widget* track = getComponent<Widget>();
    if (!track || !view) return 0;
    // The minimum is applied before the track's cap: on a track of 300 a fraction of 0.05 gives
    // 15, raised to 36, while a track of 20 holds the thumb at 20.
    return std::min(track->height(), std::max(minThumb, track->height() * view->shownFraction().y));
}

float ScrollBar::travel() const {
    const Widget* track = getComponent<Widget>();
    return track ? std::max(0.0f, track->height() - thumbLength()) : 0.0f;
}

void ScrollBar::setShown(bool shown) {
    if (UISprite* track = getComponent<UISprite>()) {
        // Fading the track instead of deactivating it leaves this component's own object active,
        // so lateUpdate can bring the bar back.
        track->color.a = shown ? trackAlpha_ : 0.0f;
        track->raycastTarget = shown;
    }
    if (UISprite* t = thumb.get()) t->gameObject().setActive(shown);
}

void ScrollBar::lateUpdate() {
    ScrollView* v = view.get();
    UISprite* t = thumb.get();
    if (!v || !t) return;
    const bool needed = v->shownFraction().y < 1.0f;
    setShown(needed);
    if (!needed) return;
    t->setSize({t->width(), thumbLength()});
    // Amount 0 puts the thumb at the top of the track, 1 at its bottom.
    const float top = travel() / 2;
    Vec3 p = t->transform().localPosition();
    p.y = top - v->scrollAmount().y * travel();
    t->transform().setLocalPosition(p);
}

void ScrollBar::scrollTo(float y) {
    ScrollView* v = view.get();
    const float span = travel();
    if (!v || span <= 0) return;
    Vec2 amount = v->scrollAmount();
    // Inverse of the placement in lateUpdate: with a travel of 200, y = 50 gives (100 - 50) / 200
    // = 0.25.
    amount.y = std::clamp((span / 2 - y) / span, 0.0f, 1.0f);
    v->setScrollAmount(amount);
}

void ScrollBar::onPress(bool pressed, const PointerEvent& e) {
    if (!pressed || !view || view->shownFraction().y >= 1.0f) return;
    const Vec2 local = Affine2::of(transform()).inverse().apply(e.position);
    // On the thumb the press only takes hold of it; elsewhere on the track the thumb jumps there.
    if (UISprite* t = thumb.get(); t && std::abs(local.y - t->transform().localPosition().y) <= thumbLength() / 2) return;
    scrollTo(local.y);
}

void ScrollBar::onDrag(const PointerEvent& e) {
    UISprite* t = thumb.get();
    if (!t || !view) return;
    const Vec2 delta = Affine2::of(transform()).inverse().applyVector(e.delta);
    scrollTo(t->transform().localPosition().y + delta.y);
}

} // namespace wd
