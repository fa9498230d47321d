#pragma once
#include "platform/base/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/ui/UIEvents.h"

#include <string>

namespace wd {

class Label;

// A one-line text input. A click selects it (the window starts SDL text input); typed text is
// appended up to `characterLimit` characters, Backspace removes the last character, Return
// submits and Escape leaves it. Its label shows the value, or the placeholder while empty.
class InputField : public Component, public UIEventHandler {
public:
    std::string placeholder;
    int characterLimit = 0; // 0: no limit
    Color textColor = Color::white();
    Color placeholderColor = Color(1, 1, 1, 0.45f);
    Event<const std::string&> onChange;
    Event<const std::string&> onSubmit;

    const std::string& value() const { return value_; }
    void setValue(std::string value);
    void setLabel(Label* label);
    bool isSelected() const;
    void select();
    void deselect();

    void awake() override;
    void update() override;
    void onDisable() override;
    void onClick(const PointerEvent& e) override;

private:
    void refresh();
    std::string value_;
    Ref<Label> label_;
    float blink_ = 0;
    bool wasSelected_ = false;
};

// Number of UTF-8 characters (code points) in a string.
size_t utf8Length(const std::string& s);
// Removes the last UTF-8 character.
void utf8PopBack(std::string& s);

} // namespace wd
