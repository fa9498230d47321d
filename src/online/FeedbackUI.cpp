/*
 * Builds the feedback panel and runs one send at a time from it. A single process-wide reference
 * holds the open panel: Show returns that panel or creates one, and onDestroy clears it. ClickSend
 * locks the panel, hands the text to FeedbackForm and unlocks it when the result arrives, closing
 * it only if the message was sent.
 */
#include "online/FeedbackUI.h"

#include "dialogs/MessageBoxManager.h"
#include "online/FeedbackForm.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace {
wd::Ref<FeedbackUI>& open() {
    static wd::Ref<FeedbackUI> panel;
    return panel;
}

void showMessage(const std::string& text) {
    // Without a message box manager the text is dropped.
    if (MessageBoxManager* boxes = MessageBoxManager::Instance()) boxes->ShowTextMessage(text);
}
} // namespace

FeedbackUI* FeedbackUI::current() { return open().get(); }

FeedbackUI* FeedbackUI::Show() {
    if (FeedbackUI* live = current()) return live;
    wd::UIRoot* root = wd::UIRoot::create("Feedback");
    FeedbackUI* panel = root->gameObject().addComponent<FeedbackUI>();
    panel->build();
    open().reset(panel);
    return panel;
}

void FeedbackUI::build() {
    const wd::Theme& theme = wd::Theme::current();
    wd::Transform* c = &wd::UIBuilder::modalPanel(&transform(), "FeedbackCard", {640, 420})->transform();
    wd::Label* title = wd::UIBuilder::label(c, "Title", "[F5A623]Feedback[-]", theme.titleSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->transform().setLocalPosition({0, 160, 0});
    wd::Label* hint =
        wd::UIBuilder::label(c, "Hint", "Tell us what to fix or what to add next.", theme.bodySize, theme.mutedText);
    hint->transform().setLocalPosition({0, 112, 0});
    inputEmail = wd::UIBuilder::inputField(c, "inputEmail", "Your e-mail address", 540);
    inputEmail->characterLimit = 320;
    inputEmail->transform().setLocalPosition({0, 55, 0});
    inputNotes = wd::UIBuilder::inputField(c, "inputNotes", "Your message", 540);
    inputNotes->characterLimit = kNotesLimit;
    inputNotes->transform().setLocalPosition({0, -10, 0});
    status_ = wd::UIBuilder::label(c, "Status", "", theme.smallSize, theme.mutedText);
    status_->transform().setLocalPosition({0, -62, 0});
    btnSend = wd::UIBuilder::button(c, "btnSend", "Send", {220, 56}, true);
    btnSend->transform().setLocalPosition({-125, -140, 0});
    // The handlers capture the bare panel pointer, and the buttons they hang on are built under
    // the panel's own transform.
    btnSend->clicked.add([this] { ClickSend(); });
    wd::Button* cancel = wd::UIBuilder::button(c, "btnCancel", "Cancel", {220, 56}, false);
    cancel->transform().setLocalPosition({125, -140, 0});
    cancel->clicked.add([this] { ClickCancel(); });
}

void FeedbackUI::ClickSend() {
    // Ignores further clicks until the result is in, so one message is not submitted twice.
    if (sending_) return;
    // The lock and the status text must be set before Send is called. Refused input runs the
    // callback before Send returns, and setting them afterwards would leave the panel locked at
    // "Sending...".
    sending_ = true;
    btnSend->setInteractable(false);
    status_->setText("Sending...");
    // The server may answer after the player has pressed Cancel, which stays enabled during a
    // send. The callback therefore holds a reference and asks it for the panel instead of using
    // `this`.
    wd::Ref<FeedbackUI> self(this);
    FeedbackForm::Send(inputEmail->value(), inputNotes->value(), [self](const FeedbackForm::Result& result) {
        FeedbackUI* panel = self.get();
        if (panel) {
            panel->sending_ = false;
            panel->btnSend->setInteractable(true);
            panel->status_->setText("");
            if (result.outcome == FeedbackForm::Outcome::Sent) panel->ClickCancel();
        }
        // Outside the check on purpose: the player learns the outcome even if the panel has gone.
        // A successful send closes the panel before the message appears.
        showMessage(result.message);
    });
}

void FeedbackUI::ClickCancel() { gameObject().destroy(); }

void FeedbackUI::onDestroy() {
    // Clears the reference only if it still names this panel, so a panel that is not the current
    // one cannot unregister another.
    if (open().get() == this) open().reset();
}
