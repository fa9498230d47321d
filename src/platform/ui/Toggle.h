#pragma once
#include "platform/base/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/UIEvents.h"

namespace wd {

// An on/off switch: a click flips it. Toggles with the same non-zero group under one parent act
// as radio buttons (clicking one turns the others off; the one that is on stays on). The
// checkmark object is shown while it is on.
class Toggle : public Component, public UIEventHandler {
public:
    int group = 0;
    Event<bool> onChange;

    bool value() const { return value_; }
    void setValue(bool on);
    void setCheckmark(GameObject* checkmark);

    void awake() override;
    void onClick(const PointerEvent& e) override;

private:
    bool value_ = false;
    Ref<GameObject> checkmark_;
};

} // namespace wd
