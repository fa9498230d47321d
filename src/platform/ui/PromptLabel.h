#pragma once
#include "platform/core/Component.h"
#include "platform/input/Pad.h"

#include <optional>
#include <string>

namespace wd {

class Button;
class Label;

// A label that names the keys or the controller's buttons, whichever the player used last
// (InputSystem::lastDevice): it shows the text for that device and changes when the device does.
class PromptLabel : public Component {
public:
    std::string keysText;
    std::string padText;

    static PromptLabel* attach(Label* label, std::string keysText, std::string padText);
    // On a button built by UIBuilder: its label.
    static PromptLabel* attach(Button* button, std::string keysText, std::string padText);

    void onEnable() override { refresh(); }
    void update() override { refresh(); }
    void refresh();

private:
    std::optional<InputDevice> shown_;
};

} // namespace wd
