#pragma once
#include "dialogs/MessageBoxConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace wd {
class Button;
class Grid;
class InputField;
class Label;
class Widget;
} // namespace wd

// One shown message box: a text, the OK (plain or with a coin price) and Cancel buttons and an
// optional text input. A button starts its closing (the tweens play backwards for 0.4 s of real
// time) and calls the caller back with the typed text; closing boxes take no more taps.
class MessageBox : public wd::Component {
public:
    static constexpr float kCloseSeconds = 0.4f;
    // Depths of the five widget groups while shown and once closing (the manager lifts each new
    // box above the others by `stackOffset`).
    static constexpr int kShownDepth = 1010;
    static constexpr int kClosingDepth = 1001;

    std::array<std::vector<wd::Ref<wd::Widget>>, 5> widgets; // widgets0 (back) .. widgets4 (front)
    std::optional<MessageBoxConfig> _config;
    wd::Ref<wd::Label> lblTextField;
    wd::Ref<wd::Label> lblDefaultTextInputField;
    wd::Ref<wd::Label> lblButtonOk;
    wd::Ref<wd::Label> lblButtonCancel;
    wd::Ref<wd::Label> lblButtonOkWithCoin;
    wd::Ref<wd::Label> lblCoinValue;
    wd::Ref<wd::InputField> inputField;
    wd::Ref<wd::Grid> gridButton;
    wd::Ref<wd::Button> btnOk;
    wd::Ref<wd::Button> btnOkWithCoin;
    wd::Ref<wd::Button> btnCancel;
    wd::Ref<wd::GameObject> textArea; // the message label's frame: 160 high with an input, 220 without
    std::string defaultOkText;
    std::string defaultCancelText;
    std::string defaultInputFieldText;
    bool _interactable = true;
    int stackOffset = 0;

    void SetConfig(const MessageBoxConfig& config);
    void ClickOk();
    void ClickCancel();
    bool interactable() const { return _interactable; }
    std::string inputText() const;

    void awake() override;
    void update() override;

private:
    void setDepths(int base);
    void startClosing(bool ok);
    wd::Routine closeLater(bool ok);
    bool defaultsTaken_ = false;
};
