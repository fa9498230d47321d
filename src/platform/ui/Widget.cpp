/*
 * Works out a widget's inherited alpha, its UI-space map and point tests from its transform, its
 * own rectangle and its parents.
 */
#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIRoot.h"

namespace wd {

float Widget::finalAlpha() const {
    float a = color.a;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Widget* w = t->gameObject().getComponent<Widget>()) a *= w->color.a;
    return a;
}

Affine2 Widget::uiMap() const {
    Affine2 m = Affine2::of(transform());
    if (stateScale != Vec2(1, 1)) {
        Vec2 c = (localMin() + localMax()) * 0.5f;
        // The offset keeps the rectangle's centre fixed while scaling: with centre x 10 and scale
        // 0.9, the offset is 1 and 10 maps to 1 + 9 = 10.
        Affine2 s{c - c * stateScale, Vec2(stateScale.x, 0), Vec2(0, stateScale.y)};
        m = m * s;
    }
    return m;
}

bool Widget::containsUI(Vec2 p) const {
    // Testing in local space keeps the check correct for rotated or scaled widgets.
    Vec2 local = uiMap().inverse().apply(p);
    Vec2 lo = localMin(), hi = localMax();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

Vec2 Widget::uiCenter() const { return uiMap().apply((localMin() + localMax()) * 0.5f); }

UIRoot* Widget::root() const { return getComponentInParent<UIRoot>(); }

} // namespace wd
