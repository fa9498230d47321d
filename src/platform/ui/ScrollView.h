#pragma once
#include "platform/base/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/UIEvents.h"

namespace wd {

class Widget;

// A clipped window onto a content object that the player drags (and flicks: it glides on and
// slows down), kept within the content's bounds with a soft spring at the ends. Put it on an
// object with a Widget giving the view's size; its items go under `content`.
class ScrollView : public Component, public UIEventHandler {
public:
    bool horizontal = false;
    bool vertical = true;
    bool clipping = true;
    float momentumDamping = 5.0f; // per second
    float springStrength = 12.0f; // per second, back inside the bounds
    float wheelStep = 60.0f;      // UI units per wheel notch
    Event<> onDragFinished;

    GameObject* content() const { return content_.get(); }
    void setContent(GameObject* content) { content_.reset(content); }

    // Back to the start (the top-left of the content), standing still.
    void resetPosition();
    // Where the content stands: 0 at the start, 1 at the far end, per axis.
    Vec2 scrollAmount() const;
    // Moves the content to stand at `amount` (0 to 1 per axis, clamped), standing still.
    void setScrollAmount(Vec2 amount);
    // How much of the content the view shows, per axis (1 when it all fits).
    Vec2 shownFraction() const;
    bool isDragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }

    void awake() override;
    void update() override;
    bool wantsDrag() const override { return true; }
    void onDragStart(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onDragEnd(const PointerEvent& e) override;
    bool onScroll(float notches) override;

private:
    // Content rectangle in the view's local space (of every widget under the content).
    bool contentBounds(Vec2& lo, Vec2& hi) const;
    // How far the content must move (view-local) to come back inside the bounds.
    Vec2 overshoot() const;
    void moveBy(Vec2 delta);

    Ref<GameObject> content_;
    bool dragging_ = false;
    Vec2 velocity_{0, 0};
    Vec2 dragAccum_{0, 0};
};

} // namespace wd
