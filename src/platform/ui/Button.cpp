/*
 * Turns pointer and keyboard input into the pressed, released and clicked events, and shows the
 * state on the target widget. The input methods only set flags and raise events; update blends the
 * looks from those flags each frame.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace wd {

void Button::awake() {
    if (Widget* w = getComponent<Widget>()) w->raycastTarget = true;
}

Widget* Button::target() const {
    if (Widget* t = target_.get()) return t;
    return getComponent<Widget>();
}

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
}

// Sets the resting look directly, without the gradual fade that update would give.
void Button::onDisable() {
    pressed_ = false;
    hovered_ = false;
    feedback_ = 0;
    if (Widget* w = target()) {
        w->focusRing = false;
        w->stateTint = interactable_ ? Color::white() : Theme::current().disabledTint;
        w->stateScale = Vec2(1);
    }
}

void Button::update() {
    const Theme& theme = Theme::current();
    // Unscaled time keeps the fade running while game time is slowed. With feedbackSeconds 0.1 and
    // a 0.02 s frame the step is 0.2, so a full press takes five frames.
    float step = theme.feedbackSeconds > 0 ? Time::unscaledDeltaTime() / theme.feedbackSeconds : 1.0f;
    feedback_ = std::clamp(feedback_ + (pressed_ ? step : -step), 0.0f, 1.0f);
    Widget* w = target();
    if (!w) return;
    Color rest = !interactable_ ? theme.disabledTint : hovered_ || focused_ ? theme.hoverTint : Color::white();
    w->stateTint = lerp(rest, theme.pressedTint, feedback_);
    float s = (focused_ && interactable_ ? theme.focusedScale : 1.0f) + (theme.pressedScale - 1.0f) * feedback_;
    w->stateScale = Vec2(s);
    w->focusRing = focused_ && interactable_;
}

void Button::onPress(bool down, const PointerEvent&) {
    if (!interactable_) return;
    pressed_ = down;
    if (down) pressed.invoke();
    else released.invoke();
}

void Button::onClick(const PointerEvent&) {
    if (interactable_) clicked.invoke();
}

void Button::hold() {
    if (!interactable_ || pressed_) return;
    pressed_ = true;
    pressed.invoke();
}

// Does nothing if disabling the button has already ended the hold.
void Button::letGo(bool click) {
    if (!pressed_) return;
    pressed_ = false;
    released.invoke();
    // Asked again because a `released` listener may have disabled the button.
    if (click && interactable_) clicked.invoke();
}

void Button::click() {
    if (!interactable_) return;
    pressed.invoke();
    released.invoke();
    clicked.invoke();
}

} // namespace wd
