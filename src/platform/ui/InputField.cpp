/*
 * Edits one line of text while the UI system has this object selected. A click selects the field
 * and turns text input on; update() then passes typed text and Backspace to setValue(), which
 * filters, trims, redraws and reports. UISystem holds the selection, so update() compares it with
 * wasSelected_ to notice when something else took it.
 */
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISystem.h"

namespace wd {

// Bytes of the form 10xxxxxx continue a character, so counting the others counts code points: "é"
// is the two bytes C3 A9 and gives 1.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void utf8PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

void InputField::awake() {
    if (Widget* w = getComponent<Widget>()) w->raycastTarget = true;
    refresh();
}

void InputField::setLabel(Label* label) {
    label_.reset(label);
    refresh();
}

void InputField::setValue(std::string value) {
    // Only what fits the limit, and no control characters (a pasted line break must not end up in a name).
    std::string clean;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative
    // and be dropped as control characters.
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
    while (characterLimit > 0 && utf8Length(clean) > size_t(characterLimit)) utf8PopBack(clean);
    // Typing into a full field ends here, trimmed back to the old value, so onChange stays quiet.
    if (clean == value_) return;
    value_ = std::move(clean);
    refresh();
    onChange.invoke(value_);
}

bool InputField::isSelected() const {
    UISystem* ui = UISystem::current();
    return ui && ui->selected() == &gameObject();
}

void InputField::select() {
    if (UISystem* ui = UISystem::current()) ui->select(&gameObject());
    if (InputSystem* input = InputSystem::current()) input->setTextInputActive(true);
    blink_ = 0;
    refresh();
}

void InputField::deselect() {
    // Without this test, disabling an idle field would clear another object's selection and switch
    // text input off.
    if (!isSelected()) return;
    if (UISystem* ui = UISystem::current()) ui->select(nullptr);
    if (InputSystem* input = InputSystem::current()) input->setTextInputActive(false);
    refresh();
}

void InputField::onDisable() { deselect(); }

void InputField::onClick(const PointerEvent&) { select(); }

void InputField::update() {
    bool selected = isSelected();
    if (selected != wasSelected_) {
        wasSelected_ = selected;
        refresh();
    }
    if (!selected) return;
    // Typed text goes in first, so characters that arrive in the same frame as Return are part of
    // what is submitted.
    const std::string& typed = Input::inputString();
    if (!typed.empty()) setValue(value_ + typed);
    if (Input::getKeyDown(Key::Backspace) && !value_.empty()) {
        std::string v = value_;
        utf8PopBack(v);
        setValue(v);
    }
    if (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::KeypadEnter)) {
        std::string v = value_;
        deselect();
        onSubmit.invoke(v);
        return;
    }
    if (Input::getKeyDown(Key::Escape)) {
        deselect();
        return;
    }
    float before = blink_;
    blink_ += Time::unscaledDeltaTime();
    // Redraws when a half second boundary is crossed: 0.49 to 0.51 goes from 0 to 1 and hides the
    // caret.
    if (int(before * 2.0f) != int(blink_ * 2.0f)) refresh();
}

void InputField::refresh() {
    Label* label = label_.get();
    if (!label) return;
    bool selected = isSelected();
    bool caret = selected && (int(blink_ * 2.0f) % 2 == 0);
    if (value_.empty() && !selected) {
        label->setText(placeholder);
        label->color = placeholderColor;
    } else {
        label->colorTags = false; // what the player types is shown as typed
        label->setText(value_ + (caret ? "|" : selected ? " " : ""));
        label->color = textColor;
    }
}

} // namespace wd
