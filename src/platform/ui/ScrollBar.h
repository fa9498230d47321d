#pragma once
#include "platform/core/Object.h"
#include "platform/ui/UIEvents.h"

namespace wd {

class ScrollView;
class UISprite;

// A vertical bar beside a scroll view: its thumb shows which part of the content is in view and
// how much of it, and follows the view as it scrolls. Dragging on the bar moves the content (the
// thumb under the pointer); a press on the track jumps there. Put it on the track's sprite (its
// size is the bar's) with the thumb a child sprite; both hide while everything fits.
class ScrollBar : public Component, public UIEventHandler {
public:
    Ref<ScrollView> view;
    Ref<UISprite> thumb;
    float minThumb = 36; // UI units, so a long list keeps a thumb one can hit

    void awake() override;
    void lateUpdate() override;
    void onPress(bool pressed, const PointerEvent& e) override;
    bool wantsDrag() const override { return true; }
    void onDrag(const PointerEvent& e) override;

private:
    // The thumb's length and how far its centre may travel, in the track's local units.
    float thumbLength() const;
    float travel() const;
    // Scrolls so the thumb's centre stands at the track-local height `y`.
    void scrollTo(float y);
    void setShown(bool shown);
    float trackAlpha_ = 1;
};

} // namespace wd
