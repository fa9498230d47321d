/*
 * Swaps a label's text between two wordings when the last used input device changes, with shown_
 * remembering the device whose text is up.
 */
#include "platform/ui/PromptLabel.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace wd {

PromptLabel* PromptLabel::attach(Label* label, std::string keysText, std::string padText) {
    if (!label) return nullptr;
    auto* prompt = label->gameObject().addComponent<PromptLabel>();
    prompt->keysText = std::move(keysText);
    prompt->padText = std::move(padText);
    prompt->shown_.reset(); // it may have been enabled (and shown nothing) before the texts were set
    prompt->refresh();
    return prompt;
}

PromptLabel* PromptLabel::attach(Button* button, std::string keysText, std::string padText) {
    GameObject* child = button ? button->gameObject().findChild("Label") : nullptr;
    return attach(child ? child->getComponent<Label>() : nullptr, std::move(keysText), std::move(padText));
}

void PromptLabel::refresh() {
    const InputDevice device = Input::lastDevice();
    // An empty shown_ equals no device, so the first call goes on. Texts changed later stay unseen
    // until the device changes or shown_ is reset.
    if (shown_ == device) return;
    Label* label = getComponent<Label>();
    if (!label) return;
    // Set after the label is found, so a missing label is looked for again at the next update.
    shown_ = device;
    label->setText(device == InputDevice::Gamepad ? padText : keysText);
}

} // namespace wd
