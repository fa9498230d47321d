/*
 * Scrolls by moving the content object's local position and stores no scroll offset: the queries
 * measure the widgets under the content afresh through contentBounds. Dragging moves the content
 * and builds up velocity_; once the drag ends, update glides on with that velocity and uses
 * overshoot to bring the content back to the view's edges. The vertical start is the top, so
 * scrolling further down means moving the content up, towards larger y.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace wd {

void ScrollView::awake() {
    if (Widget* w = getComponent<Widget>()) w->raycastTarget = true;
}

// Returns false and leaves lo and hi unwritten when there is no content or no widget under it, so
// callers must test the result before reading them.
bool ScrollView::contentBounds(Vec2& lo, Vec2& hi) const {
    GameObject* content = content_.get();
    if (!content) return false;
    const Affine2 toView = Affine2::of(transform()).inverse();
    bool any = false;
    for (Widget* w : content->getComponentsInChildren<Widget>()) {
        Affine2 m = toView * w->uiMap();
        for (Vec2 corner :
             {w->localMin(), w->localMax(), Vec2(w->localMin().x, w->localMax().y), Vec2(w->localMax().x, w->localMin().y)}) {
            Vec2 p = m.apply(corner);
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    return any;
}

// Returns the correction to apply, not the excess: with a view from -100 to 100 and taller content
// whose top is at 80, the result is +20 in y.
Vec2 ScrollView::overshoot() const {
    Widget* view = getComponent<Widget>();
    Vec2 lo, hi;
    if (!view || !contentBounds(lo, hi)) return Vec2(0);
    Vec2 vlo = view->localMin(), vhi = view->localMax();
    Vec2 fix(0);
    // Horizontal: content smaller than the view sticks to the left; otherwise no gap at either end.
    if (horizontal) {
        if (hi.x - lo.x <= vhi.x - vlo.x) fix.x = vlo.x - lo.x;
        else if (lo.x > vlo.x) fix.x = vlo.x - lo.x;
        else if (hi.x < vhi.x) fix.x = vhi.x - hi.x;
    }
    // Vertical: the same with the top as the start.
    if (vertical) {
        if (hi.y - lo.y <= vhi.y - vlo.y) fix.y = vhi.y - hi.y;
        else if (hi.y < vhi.y) fix.y = vhi.y - hi.y;
        else if (lo.y > vlo.y) fix.y = vlo.y - lo.y;
    }
    return fix;
}

void ScrollView::moveBy(Vec2 delta) {
    GameObject* content = content_.get();
    if (!content) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec3 p = content->transform().localPosition();
    // delta is in the view's local units but is added in the space of the content's parent, so the
    // content should be a direct child of the view, as UIBuilder::scrollView makes it.
    content->transform().setLocalPosition(p + Vec3(delta, 0));
}

void ScrollView::resetPosition() {
    velocity_ = Vec2(0);
    dragging_ = false;
    // Put the content's start at the view's start, whatever its current offset.
    Widget* view = getComponent<Widget>();
    Vec2 lo, hi;
    if (!view || !contentBounds(lo, hi)) return;
    Vec2 shift(0);
    if (horizontal) shift.x = view->localMin().x - lo.x;
    if (vertical) shift.y = view->localMax().y - hi.y;
    moveBy(shift);
}

Vec2 ScrollView::scrollAmount() const {
    Widget* view = getComponent<Widget>();
    Vec2 lo, hi;
    if (!view || !contentBounds(lo, hi)) return Vec2(0);
    Vec2 vlo = view->localMin(), vhi = view->localMax();
    Vec2 out(0);
    float spanX = (hi.x - lo.x) - (vhi.x - vlo.x), spanY = (hi.y - lo.y) - (vhi.y - vlo.y);
    if (spanX > 0) out.x = std::clamp((vlo.x - lo.x) / spanX, 0.0f, 1.0f);
    // Content 500 tall in a view of 200 leaves a span of 300; with its top 75 above the view's top
    // the amount is 0.25. An axis that fits stays at 0, which also avoids dividing by zero.
    if (spanY > 0) out.y = std::clamp((hi.y - vhi.y) / spanY, 0.0f, 1.0f);
    return out;
}

void ScrollView::setScrollAmount(Vec2 amount) {
    Widget* view = getComponent<Widget>();
    Vec2 lo, hi;
    if (!view || !contentBounds(lo, hi)) return;
    velocity_ = Vec2(0);
    amount = glm::clamp(amount, Vec2(0), Vec2(1));
    Vec2 vlo = view->localMin(), vhi = view->localMax();
    float spanX = std::max(0.0f, (hi.x - lo.x) - (vhi.x - vlo.x)), spanY = std::max(0.0f, (hi.y - lo.y) - (vhi.y - vlo.y));
    // Where the content's start must stand for that amount, against where it stands.
    moveBy(Vec2((vlo.x - amount.x * spanX) - lo.x, (vhi.y + amount.y * spanY) - hi.y));
}

Vec2 ScrollView::shownFraction() const {
    Widget* view = getComponent<Widget>();
    Vec2 lo, hi;
    if (!view || !contentBounds(lo, hi)) return Vec2(1);
    Vec2 content = hi - lo, shown = view->localMax() - view->localMin();
    return Vec2(content.x > shown.x ? shown.x / content.x : 1.0f, content.y > shown.y ? shown.y / content.y : 1.0f);
}

void ScrollView::onDragStart(const PointerEvent&) {
    dragging_ = true;
    velocity_ = Vec2(0);
}

void ScrollView::onDrag(const PointerEvent& e) {
    Vec2 delta = Affine2::of(transform()).inverse().applyVector(e.delta);
    // Past the ends the content follows the finger at half speed (it feels held back).
    Vec2 over = overshoot();
    if ((over.x > 0 && delta.x > 0) || (over.x < 0 && delta.x < 0)) delta.x *= 0.5f;
    if ((over.y > 0 && delta.y > 0) || (over.y < 0 && delta.y < 0)) delta.y *= 0.5f;
    moveBy(delta);
    float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    // Averaging with the previous value smooths uneven pointer steps: 10 units in 0.02 s is 500
    // per second, so two such steps take the speed from 0 to 250, then 375.
    velocity_ = glm::mix(velocity_, delta / dt, 0.5f);
}

void ScrollView::onDragEnd(const PointerEvent&) {
    dragging_ = false;
    // onDrag measures speed on both axes although moveBy ignores a locked one, so the locked part
    // is dropped before the glide.
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    onDragFinished.invoke();
}

bool ScrollView::onScroll(float notches) {
    if (!vertical && !horizontal) return false;
    Vec2 d = vertical ? Vec2(0, -notches * wheelStep) : Vec2(notches * wheelStep, 0);
    moveBy(d);
    Vec2 over = overshoot();
    moveBy(over);
    return true;
}

void ScrollView::update() {
    if (dragging_) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    if (glm::length(velocity_) > 1.0f) {
        moveBy(velocity_ * dt);
        // Exponential decay keeps the slowdown independent of the frame rate: at a damping of 5,
        // 0.1 s leaves about 61 % of the speed however it is split into frames.
        velocity_ *= std::exp(-momentumDamping * dt);
    } else {
        velocity_ = Vec2(0);
    }
    Vec2 over = overshoot();
    if (glm::length(over) > 0.01f) {
        // Outside the bounds: glide stops and a spring pulls the content back.
        velocity_ *= std::exp(-momentumDamping * 4.0f * dt);
        // The cap stops a long frame from throwing the content past the edge: at a strength of 12,
        // 0.1 s would otherwise give a factor of 1.2.
        moveBy(over * std::min(1.0f, springStrength * dt));
    } else if (glm::length(over) > 0) {
        moveBy(over);
    }
}

} // namespace wd
