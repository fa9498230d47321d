#pragma once
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace wd {

class Widget;

// A touch or the mouse as the UI sees it: positions in UI units (origin at the screen's centre,
// y up), the screen pixel it came from, and the widget it went down on.
struct PointerEvent {
    int touchId = 0;
    Vec2 screen{0, 0};
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Widget* target = nullptr;
};

// Implemented by components that react to touches on their object's widget (buttons, toggles,
// inputs, the game's own touch catchers). The UI system calls them on the main thread at the
// start of the frame. Drags go to the nearest handler up the tree that wants them (scroll views,
// sliders); once such a drag leaves the widget's own object, its press is cancelled (no click).
class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    virtual void onPress(bool pressed, const PointerEvent& e) {}
    virtual void onClick(const PointerEvent& e) {}
    virtual void onHover(bool over) {}
    virtual bool wantsDrag() const { return false; }
    virtual void onDragStart(const PointerEvent& e) {}
    virtual void onDrag(const PointerEvent& e) {}
    virtual void onDragEnd(const PointerEvent& e) {}
    // Wheel notches over the widget (or a child); true when it was used.
    virtual bool onScroll(float notches) { return false; }
};

// Plain events for objects wired in a scene without a class of their own.
class UIEventListener : public Component, public UIEventHandler {
public:
    Event<bool> pressed;
    Event<> clicked;
    Event<bool> hovered;
    Event<Vec2> dragged; // UI units

    bool wantsDrag() const override { return !dragged.empty(); }
    void onPress(bool down, const PointerEvent&) override { pressed.invoke(down); }
    void onClick(const PointerEvent&) override { clicked.invoke(); }
    void onHover(bool over) override { hovered.invoke(over); }
    void onDrag(const PointerEvent& e) override { dragged.invoke(e.delta); }
};

} // namespace wd
