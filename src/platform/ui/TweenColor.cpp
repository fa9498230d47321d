/*
 * Fades, recolours and resizes objects over time. Each begin reads the present value as the start
 * and hands it to beginTween, and apply then writes the blend for a fraction f back to the same
 * target. A missing target makes apply do nothing.
 */
#include "platform/ui/TweenColor.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widget.h"

namespace wd {

namespace {
Color* colorOf(const GameObject& o) {
    // A widget wins over a sprite renderer when the object has both.
    if (Widget* w = o.getComponent<Widget>()) return &w->color;
    if (SpriteRenderer* s = o.getComponent<SpriteRenderer>()) return &s->color;
    return nullptr;
}
} // namespace

float TweenAlpha::currentAlpha(const GameObject& o) {
    Color* c = colorOf(o);
    return c ? c->a : 1.0f;
}

void TweenAlpha::apply(float f) {
    if (Color* c = colorOf(gameObject())) c->a = from + (to - from) * f;
}

TweenAlpha* TweenAlpha::begin(GameObject* o, float d, float to) {
    // The null test must come first, because currentAlpha takes a reference.
    return o ? detail::beginTween<TweenAlpha>(o, d, currentAlpha(*o), to) : nullptr;
}

Color TweenColor::currentColor(const GameObject& o) {
    Color* c = colorOf(o);
    return c ? *c : Color::white();
}

void TweenColor::apply(float f) {
    if (Color* c = colorOf(gameObject())) *c = lerp(from, to, f);
}

TweenColor* TweenColor::begin(GameObject* o, float d, Color to) {
    return o ? detail::beginTween<TweenColor>(o, d, currentColor(*o), to) : nullptr;
}

void TweenSize::apply(float f) {
    if (Widget* w = getComponent<Widget>()) w->setSize(from + (to - from) * f);
}

TweenSize* TweenSize::begin(GameObject* o, float d, Vec2 to) {
    if (!o) return nullptr;
    Widget* w = o->getComponent<Widget>();
    return detail::beginTween<TweenSize>(o, d, w ? w->size() : Vec2(0), to);
}

} // namespace wd
