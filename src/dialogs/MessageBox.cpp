/*
 * Fills a message box from its config and takes it from the first tap to its destruction. The
 * manager sets stackOffset and then calls SetConfig, which applies texts, buttons, depths and
 * focus. ClickCancel, and ClickOk unless the config keeps the box open, lead to startClosing,
 * which turns _interactable off, reports the hide and starts the closing tweens; closeLater then
 * destroys the object. Callbacks get the typed text, or an empty string when there is no input
 * field.
 */
#include "dialogs/MessageBox.h"

#include "dialogs/DialogText.h"
#include "dialogs/MessageBoxManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenGroup.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace {

// True for an empty string as well. The unsigned char matters for UTF-8 text, because isspace is
// undefined for negative values.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

void show(const wd::Ref<wd::Button>& b, bool on) {
    if (wd::Button* button = b.get()) button->gameObject().setActive(on);
}

} // namespace

void MessageBox::awake() {
    _interactable = true;
    // The box's own labels, remembered before any config replaces them.
    if (!defaultsTaken_) {
        // A repeated awake must not come through here again, or it would take a config's texts for
        // the defaults.
        defaultsTaken_ = true;
        if (auto* l = lblButtonOk.get()) defaultOkText = l->text();
        if (auto* l = lblButtonCancel.get()) defaultCancelText = l->text();
        if (auto* f = inputField.get()) defaultInputFieldText = f->placeholder;
    }
    setDepths(kShownDepth);
}

void MessageBox::setDepths(int base) {
    // Group 4 of a shown box with stackOffset 20 gets depth 1010 + 20 + 4 = 1034.
    for (size_t g = 0; g < widgets.size(); ++g)
        for (auto& ref : widgets[g])
            if (wd::Widget* w = ref.get()) w->depth = base + stackOffset + int(g);
}

void MessageBox::SetConfig(const MessageBoxConfig& config) {
    _config = config;
    // Needed again here, because ShowMessage sets stackOffset only after the box has been created.
    setDepths(kShownDepth);
    // A blank text keeps what the label already holds. The button captions below differ: an empty
    // one falls back to the remembered default, while a single space does replace the caption.
    if (auto* l = lblTextField.get(); l && !blank(config.Text)) l->setText(dialogs::localize(config.Text));
    if (auto* l = lblButtonOkWithCoin.get(); l && !blank(config.OkButtonCoinText))
        l->setText(dialogs::localize(config.OkButtonCoinText));
    if (auto* l = lblCoinValue.get(); l && !blank(config.OkButtonCoinValue)) l->setText(config.OkButtonCoinValue);
    if (auto* l = lblButtonOk.get())
        l->setText(dialogs::localize(config.OkButtonText.empty() ? defaultOkText : config.OkButtonText));
    if (auto* l = lblButtonCancel.get())
        l->setText(dialogs::localize(config.CancelButtonText.empty() ? defaultCancelText : config.CancelButtonText));
    if (auto* f = inputField.get()) {
        f->placeholder = dialogs::localize(config.DefaultInputText.empty() ? defaultInputFieldText : config.DefaultInputText);
        // The untranslated default is also the starting value, so pressing OK without typing
        // returns it.
        f->setValue(config.DefaultInputText);
        f->gameObject().setActive(config.InputField);
    }
    show(btnOk, config.OkButtonNormal);
    show(btnOkWithCoin, config.OkButtonWithCoin);
    if (auto* l = lblCoinValue.get()) l->gameObject().setActive(config.OkButtonWithCoin);
    if (auto* l = lblButtonCancel.get()) l->gameObject().setActive(config.CancelButton);
    show(btnCancel, config.CancelButton);
    if (auto* area = textArea.get()) {
        if (auto* w = area->getComponent<wd::Widget>()) w->setHeight(config.InputField ? 160.0f : 220.0f);
        area->transform().setLocalPosition({0, config.InputField ? 90.0f : 60.0f, 0});
    }
    // Runs after the buttons are switched on or off, so the layout works from their final state.
    if (auto* grid = gridButton.get()) grid->reposition();
    // The keyboard starts on the input when there is one, else on OK.
    if (config.InputField && inputField) inputField->select();
    else if (config.OkButtonNormal && btnOk) wd::KeyboardNavigation::focus(btnOk.get());
    else if (config.OkButtonWithCoin && btnOkWithCoin) wd::KeyboardNavigation::focus(btnOkWithCoin.get());
    else if (config.CancelButton && btnCancel) wd::KeyboardNavigation::focus(btnCancel.get());
}

std::string MessageBox::inputText() const { return inputField ? inputField->value() : std::string(); }

void MessageBox::ClickOk() {
    if (!_interactable || !_config) return;
    const std::string text = inputText();
    MessageBoxConfig::TextAction action = _config->OkAction; // a callback may show another box
    // Closing starts before the action, so a box opened by the action finds this one no longer
    // taking taps. With HideWhenClickOk off, the box stays up and OK can be pressed again.
    if (_config->HideWhenClickOk) startClosing(true);
    if (action) action(text);
}

// Works without a config too, and closes the box whatever HideWhenClickOk says.
void MessageBox::ClickCancel() {
    if (!_interactable) return;
    const std::string text = inputText();
    MessageBoxConfig::TextAction action = _config ? _config->CancelAction : nullptr;
    startClosing(false);
    if (action) action(text);
}

void MessageBox::startClosing(bool ok) {
    setDepths(kClosingDepth); // behind any other box
    // Cleared before the hide callback, so a click made from inside it returns at once.
    _interactable = false;
    if (inputField) inputField->deselect();
    if (_config && _config->OnHideStartAction) _config->OnHideStartAction(ok, inputText());
    wd::playTweens(&gameObject(), false);
    startRoutine(closeLater(ok));
}

wd::Routine MessageBox::closeLater(bool ok) {
    co_await wd::realSeconds(kCloseSeconds);
    // The text is read anew after the wait, and the callback must come before destroy, while the
    // input field still exists.
    if (ok && _config && _config->OnHideEndAction) _config->OnHideEndAction(true, inputText());
    gameObject().destroy();
}

void MessageBox::update() {
    // Escape (or B) answers the front box: Cancel when it has one, else OK.
    if (!_interactable || MessageBoxManager::TopBox() != this) return;
    if (!wd::Input::backDown()) return;
    if (_config && _config->CancelButton) ClickCancel();
    else ClickOk();
}
