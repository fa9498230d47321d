/*
 * Holds the settings of one message box as plain public fields, with a setter for each that
 * overwrites the field and returns the same object. Nothing is checked here: MessageBox copies the
 * whole config in SetConfig and interprets it there. With no button flag set the box shows no
 * buttons, though the back key still answers it as OK.
 */
#pragma once
#include <functional>
#include <string>

// What a message box shows and whom it calls back: built with chained setters and handed to
// MessageBoxManager::ShowMessage. Empty texts leave the box's own labels.
class MessageBoxConfig {
public:
    using TextAction = std::function<void(const std::string& text)>;
    using HideAction = std::function<void(bool ok, const std::string& text)>;

    std::string Text;
    std::string OkButtonText;
    std::string CancelButtonText;
    // Serves as both the placeholder and the initial value of the input.
    std::string DefaultInputText;
    std::string OkButtonCoinText;
    // Shown exactly as given, while the captions pass through localize.
    std::string OkButtonCoinValue;
    bool OkButtonNormal = false;
    bool OkButtonWithCoin = false;
    bool CancelButton = false;
    bool InputField = false;
    // When false, OK only runs OkAction and the box stays open for more taps.
    bool HideWhenClickOk = true;
    TextAction OkAction;
    TextAction CancelAction;
    // Runs as closing starts, for OK and Cancel alike and before OkAction or CancelAction; `ok`
    // tells the two apart.
    HideAction OnHideStartAction;
    HideAction OnHideEndAction; // only after OK

    // The setters return a reference, so a chain begun on a temporary must be used within the same
    // statement, as ShowTextMessage does; a reference kept from it would dangle.
    MessageBoxConfig& SetText(std::string v) {
        Text = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetOkButtonNormal(bool v) {
        OkButtonNormal = v;
        return *this;
    }
    MessageBoxConfig& SetOkButtonWithCoin(bool v) {
        OkButtonWithCoin = v;
        return *this;
    }
    MessageBoxConfig& SetCancelButton(bool v) {
        CancelButton = v;
        return *this;
    }
    MessageBoxConfig& SetInputField(bool v) {
        InputField = v;
        return *this;
    }
    MessageBoxConfig& SetHideWhenClickOk(bool v) {
        HideWhenClickOk = v;
        return *this;
    }
    MessageBoxConfig& SetOkButtonText(std::string v) {
        OkButtonText = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetOkButtonWithCoinText(std::string v) {
        OkButtonCoinText = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetOkButtonWithCoinValue(std::string v) {
        OkButtonCoinValue = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetCancelButtonText(std::string v) {
        CancelButtonText = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetDefaultInputText(std::string v) {
        DefaultInputText = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetOkAction(TextAction a) {
        OkAction = std::move(a);
        return *this;
    }
    MessageBoxConfig& SetCancelAction(TextAction a) {
        CancelAction = std::move(a);
        return *this;
    }
    MessageBoxConfig& SetOnHideStartAction(HideAction a) {
        OnHideStartAction = std::move(a);
        return *this;
    }
    MessageBoxConfig& SetOnHideEndAction(HideAction a) {
        OnHideEndAction = std::move(a);
        return *this;
    }
};
