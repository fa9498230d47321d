/*
 * Flips a stored flag on click and passes each real change to the checkmark and then to onChange,
 * after switching off siblings of the same group.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace wd {

void Toggle::awake() {
    if (Widget* w = getComponent<Widget>()) w->raycastTarget = true;
}

void Toggle::setCheckmark(GameObject* checkmark) {
    checkmark_.reset(checkmark);
    if (checkmark) checkmark->setActive(value_);
}

void Toggle::setValue(bool on) {
    if (on && group != 0)
        if (Transform* parent = transform().parent())
            for (Transform* sibling : parent->children())
                if (Toggle* other = sibling->gameObject().getComponent<Toggle>(); other && other != this && other->group == group)
                    other->setValue(false);
    // Comes after the sibling loop, so setting a toggle that is already on still turns the others
    // off.
    if (on == value_) return;
    value_ = on;
    if (GameObject* c = checkmark_.get()) c->setActive(on);
    onChange.invoke(on);
}

void Toggle::onClick(const PointerEvent&) {
    if (group != 0 && value_) return;
    setValue(!value_);
}

} // namespace wd
