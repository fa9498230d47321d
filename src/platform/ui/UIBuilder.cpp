/*
 * Assembles ready-to-use controls out of game objects, sprites and labels, styled from
 * Theme::current(). A typical builder creates the background sprite under the parent, hangs the
 * inner parts below it, adds the behaviour component to the background's object and connects the
 * parts to it. Depths grow from depthAbove(parent) inwards, so inner parts have a higher depth
 * than what they sit on. Colours and sizes are copied while building, so a later change to the
 * theme does not reach these copies.
 */
#include "platform/ui/UIBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISprite.h"

namespace wd {

namespace {

// Alpha is left alone, so a darkened shade of a colour stays as opaque as the original.
Color scaleRgb(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

UISprite* sprite(Transform* parent, const std::string& name, Vec2 size, ShapeStyle shape, Color color, int depth) {
    GameObject* o = GameObject::create(name, parent);
    UISprite* s = o->addComponent<UISprite>();
    s->setSize(size);
    s->setShape(std::move(shape));
    s->color = color;
    s->depth = depth;
    return s;
}

} // namespace

UISprite* UIBuilder::shape(Transform* parent, const std::string& name, const ShapeStyle& style, Vec2 size, Vec2 at, Color color,
                           int depth) {
    UISprite* s = sprite(parent, name, size, style, color, depth);
    s->transform().setLocalPosition({at.x, at.y, 0});
    return s;
}

// The search starts at the parent itself and passes over objects without a widget, such as the
// holders made by anchored(). Siblings built under one parent therefore get the same depth; a
// builder that stacks siblings has to set their depths itself, as modalPanel does.
int UIBuilder::depthAbove(Transform* parent) {
    for (Transform* t = parent; t; t = t->parent())
        if (Widget* w = t->gameObject().getComponent<Widget>()) return w->depth + 1;
    return 0;
}

UISprite* UIBuilder::panel(Transform* parent, const std::string& name, Vec2 size) {
    const Theme& th = Theme::current();
    ShapeStyle shape = ShapeStyle::roundedRect(th.cornerRadius).withOutline(th.outlineWidth, th.panelOutline);
    if (th.surfaceGradients) shape.withGradient(GradientDirection::Vertical, Color(0.86f, 0.86f, 0.9f, 1), Color::white());
    return sprite(parent, name, size, shape, th.panel, depthAbove(parent));
}

Transform* UIBuilder::anchored(Transform* parent, const std::string& name, UIAnchor::Side side, Vec2 offset) {
    GameObject* holder = GameObject::create(name, parent);
    auto* anchor = holder->addComponent<UIAnchor>();
    // Side and offset are assigned after the component is added, so the holder takes its place at
    // the next apply() after this.
    anchor->side = side;
    anchor->offset = offset;
    return &holder->transform();
}

// The shade and the card are siblings under the parent, at depth and depth + 1, replacing the
// depths panel() chose. Just the card is returned, so hiding or destroying it alone leaves the
// shade behind; callers that want both gone should act on a common parent. Controls built inside
// the card start at depth + 2.
UISprite* UIBuilder::modalPanel(Transform* parent, const std::string& name, Vec2 size, int depth) {
    UISprite* shade = panel(parent, "Shade", {4000, 4000});
    shade->setShape(ShapeStyle::rect());
    shade->color = Theme::current().overlay;
    shade->depth = depth;
    // Makes the shade a target for touches that land beside the card.
    shade->raycastTarget = true;
    UISprite* card = panel(parent, name, size);
    card->depth = depth + 1;
    return card;
}

Label* UIBuilder::label(Transform* parent, const std::string& name, const std::string& text, int size, Color color) {
    const Theme& th = Theme::current();
    GameObject* o = GameObject::create(name, parent);
    Label* l = o->addComponent<Label>();
    // A size of 0 or less selects the theme's body size, and below a negative red component
    // selects the theme's text colour, since no real colour has one.
    l->setFontSize(size > 0 ? size : th.bodySize);
    l->color = color.r < 0 ? th.text : color;
    l->depth = depthAbove(parent);
    l->setText(text);
    return l;
}

Button* UIBuilder::button(Transform* parent, const std::string& name, const std::string& text, Vec2 size, bool primary) {
    const Theme& th = Theme::current();
    Color base = primary ? th.primary : th.secondary;
    ShapeStyle shape = ShapeStyle::roundedRect(th.buttonRadius).withOutline(th.outlineWidth, scaleRgb(base, 0.7f));
    if (th.surfaceGradients) shape.withGradient(GradientDirection::Vertical, scaleRgb(Color::white(), 0.82f), Color::white());
    UISprite* bg = sprite(parent, name, size, shape, base, depthAbove(parent));
    Button* b = bg->gameObject().addComponent<Button>();
    Label* l = label(&bg->transform(), "Label", text, th.bodySize, primary ? th.primaryText : th.secondaryText);
    l->fontStyle = FontStyle::Bold;
    // Leaves 8 units free on either side: a button 200 wide fits its text into 184. A button of 16
    // or less ends up at 0, which turns the fitting off.
    l->fitWidth = std::max(0.0f, size.x - 16.0f);
    // fontStyle and fitWidth are plain fields whose assignment measures nothing, so the size found
    // in label() for the regular style has to be worked out again.
    l->refreshSize();
    return b;
}

ProgressBar* UIBuilder::progressBar(Transform* parent, const std::string& name, float width) {
    const Theme& th = Theme::current();
    const float h = 16;
    UISprite* track = sprite(parent, name, Vec2(width, h), ShapeStyle::capsule(), th.track, depthAbove(parent));
    ShapeStyle fillShape = ShapeStyle::capsule();
    fillShape.withGradient(GradientDirection::Vertical, scaleRgb(Color::white(), 0.8f), Color::white());
    // The fill is created at the track's full size because the bar shows its value through the
    // sprite's fill amount, not through its width.
    UISprite* fill = sprite(&track->transform(), "Foreground", Vec2(width, h), fillShape, th.primary, track->depth + 1);
    ProgressBar* bar = track->gameObject().addComponent<ProgressBar>();
    bar->setForeground(fill);
    return bar;
}

Slider* UIBuilder::slider(Transform* parent, const std::string& name, float width) {
    const Theme& th = Theme::current();
    const float h = 12;
    UISprite* track = sprite(parent, name, Vec2(width, h), ShapeStyle::capsule(), th.track, depthAbove(parent));
    // The track catches touches a little above and below its thin bar.
    UISprite* fill =
        sprite(&track->transform(), "Foreground", Vec2(width, h), ShapeStyle::capsule(), th.primary, track->depth + 1);
    // Two above the track, so that the thumb ranks over the fill as well; the fill and the thumb
    // are both children of the track.
    UISprite* thumb = sprite(&track->transform(), "Thumb", Vec2(30, 30), ShapeStyle::ellipse().withOutline(3, th.primary),
                             Color::white(), track->depth + 2);
    Slider* s = track->gameObject().addComponent<Slider>();
    s->setForeground(fill);
    s->setThumb(&thumb->gameObject());
    return s;
}

Toggle* UIBuilder::toggle(Transform* parent, const std::string& name, const std::string& text) {
    const Theme& th = Theme::current();
    GameObject* o = GameObject::create(name, parent);
    Widget* hit = o->addComponent<Widget>(); // the touch area around box and text; draws nothing
    hit->depth = depthAbove(parent);
    UISprite* box = sprite(&o->transform(), "Box", Vec2(30, 30), ShapeStyle::roundedRect(7).withOutline(2, th.fieldOutline),
                           th.field, hit->depth + 1);
    UISprite* mark = sprite(&box->transform(), "Checkmark", Vec2(18, 18), ShapeStyle::roundedRect(4), th.primary, hit->depth + 2);
    Label* l = label(&o->transform(), "Label", text, th.bodySize, th.text);
    // With the pivot at the left edge, the label's position below is where its text begins,
    // whatever its length.
    l->pivot = Vec2(0, 0.5f);
    l->alignment = TextAlign::Left;
    // Box, gap and text width make up the touch area, so the text must already be set. For a text
    // 58 wide, w is 100: the box is centred at -35 and covers -50 to -20, and the text starts at
    // -8, 12 units after the box.
    float w = 30 + 12 + l->width();
    hit->setSize(Vec2(w, 40));
    box->transform().setLocalPosition(Vec3(-w / 2 + 15, 0, 0));
    l->transform().setLocalPosition(Vec3(-w / 2 + 42, 0, 0));
    Toggle* t = o->addComponent<Toggle>();
    t->setCheckmark(&mark->gameObject());
    return t;
}

InputField* UIBuilder::inputField(Transform* parent, const std::string& name, const std::string& placeholder, float width) {
    const Theme& th = Theme::current();
    UISprite* bg = sprite(parent, name, Vec2(width, 48), ShapeStyle::roundedRect(10).withOutline(2, th.fieldOutline), th.field,
                          depthAbove(parent));
    Label* l = label(&bg->transform(), "Label", placeholder, th.bodySize, th.mutedText);
    l->pivot = Vec2(0, 0.5f);
    l->alignment = TextAlign::Left;
    // Puts the start of the text 14 units in from the field's left edge.
    l->transform().setLocalPosition(Vec3(-width / 2 + 14, 0, 0));
    InputField* in = bg->gameObject().addComponent<InputField>();
    in->placeholder = placeholder;
    in->textColor = th.text;
    in->placeholderColor = th.mutedText;
    // The label starts out showing the placeholder in the muted colour; the field receives it
    // after its own placeholder and both colours are in place.
    in->setLabel(l);
    return in;
}

ScrollView* UIBuilder::scrollView(Transform* parent, const std::string& name, Vec2 size) {
    const Theme& th = Theme::current();
    UISprite* view = sprite(parent, name, size, ShapeStyle::roundedRect(10), th.field.withAlpha(0.6f), depthAbove(parent));
    // The content starts empty at the view's origin. Once items are added, resetPosition() lines
    // their top-left up with the view's.
    GameObject* content = GameObject::create("Content", &view->transform());
    ScrollView* sv = view->gameObject().addComponent<ScrollView>();
    sv->setContent(content);
    return sv;
}

ScrollBar* UIBuilder::scrollBar(Transform* parent, const std::string& name, ScrollView* view, float length) {
    const Theme& th = Theme::current();
    const float w = 12;
    // The parent should not lie under the view's content, because contentBounds takes in the
    // widgets there and the bar would scroll along with them.
    UISprite* track = sprite(parent, name, Vec2(w, length), ShapeStyle::capsule(), th.track, depthAbove(parent));
    UISprite* thumb =
        sprite(&track->transform(), "Thumb", Vec2(w, length), ShapeStyle::capsule(), th.mutedText, track->depth + 1);
    ScrollBar* bar = track->gameObject().addComponent<ScrollBar>();
    bar->view.reset(view);
    bar->thumb.reset(thumb);
    return bar;
}

} // namespace wd
