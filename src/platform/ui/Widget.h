#pragma once
#include "platform/core/Component.h"
#include "platform/render/Affine2.h"
#include "platform/render/Color.h"

#include <SDL.h>

#include <optional>

namespace wd {

class DrawList;
class UIRoot;

// What a widget draws with: the batch, the map from UI units to target pixels (top-left origin),
// pixels per UI unit, the clip rectangle of enclosing scroll views, and the inherited alpha.
struct UIDrawContext {
    DrawList& list;
    Affine2 uiToPixels;
    float scale = 1;
    std::optional<SDL_Rect> clip;
    SDL_Renderer* renderer = nullptr;
};

// A rectangle of the UI tree: size in UI units around its pivot, a depth that orders drawing and
// touches (higher in front, ties in tree order), a colour whose alpha also fades its child
// widgets, and whether it catches touches. Widgets live on objects under a UIRoot and exist
// without a window.
class Widget : public Component {
public:
    Vec2 size() const { return size_; }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    virtual void setSize(Vec2 size) { size_ = glm::max(size, Vec2(0)); }
    void setWidth(float w) { setSize(Vec2(w, size_.y)); }
    void setHeight(float h) { setSize(Vec2(size_.x, h)); }

    Vec2 pivot{0.5f, 0.5f};
    int depth = 0;
    Color color = Color::white();
    bool raycastTarget = false;
    // Multiplied with `color` when drawn; set by buttons for their hover / press / disabled look,
    // so tweens of `color` and the button's feedback do not fight.
    Color stateTint = Color::white();
    Vec2 stateScale{1, 1};
    // Set by a button the keyboard or a controller points at: its sprite draws the focus ring.
    bool focusRing = false;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    // Own alpha times that of every widget above it.
    float finalAlpha() const;

    // Local rectangle: lower-left and upper-right corners.
    Vec2 localMin() const { return -pivot * size_; }
    Vec2 localMax() const { return (Vec2(1) - pivot) * size_; }
    // UI-space map of this widget (state scale included, around the pivot point).
    Affine2 uiMap() const;
    bool containsUI(Vec2 uiPoint) const;
    // Centre of the rectangle in UI units.
    Vec2 uiCenter() const;

    virtual void drawWidget(UIDrawContext& context) {}
    UIRoot* root() const;

private:
    Vec2 size_{100, 100};
};

} // namespace wd
