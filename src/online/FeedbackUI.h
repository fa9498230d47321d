#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace wd {
class Button;
class InputField;
class Label;
} // namespace wd

// The feedback panel the menu opens: an address, a message, Send and Cancel. Send goes through
// FeedbackForm; the panel closes with the thank-you only once the server stored the message, and
// otherwise stays open with the text typed, under the message that says why it was not sent.
class FeedbackUI : public wd::Component {
public:
    static constexpr int kNotesLimit = 2000;
    // Opens the panel over the current scene (the one already open, if any).
    static FeedbackUI* Show();
    static FeedbackUI* current();

    wd::InputField* inputEmail = nullptr;
    wd::InputField* inputNotes = nullptr;
    wd::Button* btnSend = nullptr;
    void ClickSend();
    void ClickCancel();
    bool isSending() const { return sending_; }

    void onDestroy() override;

private:
    void build();
    bool sending_ = false;
    wd::Label* status_ = nullptr;
};
