#pragma once
#include "platform/base/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/UIEvents.h"

namespace wd {

class UISprite;
class Widget;

// A bar whose foreground sprite shows `value` in [0, 1] as its fill amount; an optional thumb
// object rides along the bar's length. With numberOfSteps > 1 the value snaps to that many stops.
class ProgressBar : public Component {
public:
    enum class Direction { LeftToRight, BottomToTop };
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0;
    Event<float> onChange;

    float value() const { return value_; }
    void setValue(float value);
    void setForeground(UISprite* foreground);
    void setThumb(GameObject* thumb);
    UISprite* foreground() const { return foreground_.get(); }

    void awake() override { refresh(); }

protected:
    void refresh();
    float value_ = 0;
    Ref<UISprite> foreground_;
    Ref<GameObject> thumb_;
};

// A progress bar the player drags: a press or drag on the bar sets the value from the pointer.
class Slider : public ProgressBar, public UIEventHandler {
public:
    void awake() override;
    bool wantsDrag() const override { return true; }
    void onPress(bool pressed, const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

private:
    void setFromPointer(const PointerEvent& e);
};

} // namespace wd
