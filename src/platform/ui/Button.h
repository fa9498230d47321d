#pragma once
#include "platform/base/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/UIEvents.h"

namespace wd {

// A clickable widget: raises `pressed` when a touch goes down on it, `released` when it comes up,
// and `clicked` when it came up over the button. Its target widget (its own by default) shows
// hover, press (darker and slightly smaller) and disabled looks from the theme. A button that is
// not interactable raises nothing.
class Button : public Component, public UIEventHandler {
public:
    Event<> clicked;
    Event<> pressed;
    Event<> released;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    bool isPressed() const { return pressed_; }
    void setTarget(Widget* target) { target_ = target; }
    Widget* target() const;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onPress(bool down, const PointerEvent& e) override;
    void onClick(const PointerEvent& e) override;
    void onHover(bool over) override { hovered_ = over; }
    // The keyboard's focus (KeyboardNavigation): shown like a hover, a little larger.
    void setFocused(bool focused) { focused_ = focused; }
    bool focused() const { return focused_; }

    // Raises the events as a tap would (keyboard shortcuts, tests).
    void click();
    // Held down and let go by a key or a controller button (KeyboardNavigation), with the pressed
    // look while held; `click` says whether letting go counts as a click.
    void hold();
    void letGo(bool click);

private:
    Ref<Widget> target_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    bool focused_ = false;
    float feedback_ = 0; // 0 rest, 1 fully pressed
};

} // namespace wd
