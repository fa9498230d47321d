/*
 * Shows a small dialog that either turns a saved replay into a share code or fetches a replay by a
 * typed code. ShowShare and ShowOpen both go through create, which keeps one panel at a time, then
 * build for the common parts, and then add their own. The requests end in callbacks that hold a
 * wd::Ref, as the player may close the panel first. While one runs, waiting_ is set and keeps
 * ClickOpen from starting a second.
 */
#include "online/ReplayCodePanel.h"

#include "online/ReplayShare.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace {
wd::Ref<ReplayCodePanel>& open() {
    static wd::Ref<ReplayCodePanel> panel;
    return panel;
}

ReplayCodePanel* create(ReplayCodePanel::Mode mode) {
    // The old panel is destroyed first, so that a request it still had running has no panel to
    // write to when it ends.
    if (ReplayCodePanel* live = open().get()) live->gameObject().destroy();
    wd::UIRoot* root = wd::UIRoot::create("ReplayCode");
    ReplayCodePanel* panel = root->gameObject().addComponent<ReplayCodePanel>();
    // Must be set before build, which reads it for the close button's text and place.
    panel->mode = mode;
    open().reset(panel);
    return panel;
}
} // namespace

ReplayCodePanel* ReplayCodePanel::current() { return open().get(); }

std::string ReplayCodePanel::Spaced(const std::string& code) {
    // "ABCDEFGH" becomes "ABCD EFGH"; text of another length is returned as it is.
    return code.size() == 8 ? code.substr(0, 4) + " " + code.substr(4) : code;
}

// Sets up the parts both modes share and returns the card, so the caller can add its own.
// lblStatus is made here, and share and ClickOpen write to it without a null check, so build must
// run first.
wd::Transform* ReplayCodePanel::build(const std::string& title) {
    const wd::Theme& theme = wd::Theme::current();
    wd::Transform* c = &wd::UIBuilder::modalPanel(&transform(), "ReplayCodeCard", {600, 360})->transform();
    wd::Label* heading = wd::UIBuilder::label(c, "Title", "[F5A623]" + title + "[-]", theme.titleSize);
    heading->fontStyle = wd::FontStyle::Bold;
    heading->transform().setLocalPosition({0, 130, 0});
    lblStatus = wd::UIBuilder::label(c, "Status", "", theme.bodySize, theme.mutedText);
    lblStatus->overflow = wd::Label::Overflow::Wrap;
    lblStatus->setSize({540, 60});
    lblStatus->transform().setLocalPosition({0, -40, 0});
    wd::Button* close =
        wd::UIBuilder::button(c, "btnClose", mode == Mode::Share ? "Close" : "Cancel", {220, 56}, mode == Mode::Share);
    // Alone, the button sits in the middle; in Open mode it moves 125 to the right and leaves the
    // left side for btnOpen at -125.
    close->transform().setLocalPosition({mode == Mode::Share ? 0.0f : 125.0f, -120, 0});
    close->clicked.add([this] { ClickClose(); });
    return c;
}

ReplayCodePanel* ReplayCodePanel::ShowShare(const std::string& name) {
    ReplayCodePanel* panel = create(Mode::Share);
    wd::Transform* card = panel->build("Share replay");
    panel->lblCode = wd::UIBuilder::label(card, "lblCode", "", 64);
    panel->lblCode->fontStyle = wd::FontStyle::Bold;
    panel->lblCode->transform().setLocalPosition({0, 40, 0});
    // Comes last, as its callback writes to lblCode.
    panel->share(name);
    return panel;
}

void ReplayCodePanel::share(const std::string& name) {
    waiting_ = true;
    lblStatus->setText("Sharing...");
    wd::Ref<ReplayCodePanel> self(this);
    ReplayShare::Share(name).then([self](wd::Task<std::string>& task) {
        ReplayCodePanel* panel = self.get();
        if (!panel) return;
        panel->waiting_ = false;
        if (task.isFaulted()) {
            panel->lblStatus->setText("[E24A4A]Not shared: " + task.errorMessage() + "[-]");
            return;
        }
        // The plain form is kept in code_; the space is only for reading.
        panel->code_ = task.result();
        panel->lblCode->setText(Spaced(panel->code_));
        panel->lblStatus->setText("Anyone can watch it: Open code in the replay list, then type this code.");
    });
}

ReplayCodePanel* ReplayCodePanel::ShowOpen(std::function<void(const std::string&)> opened) {
    ReplayCodePanel* panel = create(Mode::Open);
    wd::Transform* card = panel->build("Open replay code");
    panel->opened_ = std::move(opened);
    panel->inputCode = wd::UIBuilder::inputField(card, "inputCode", "The code, such as ABCD EFGH", 420);
    // More than the nine characters of "ABCD EFGH", so a loosely typed code still fits;
    // NormaliseCode decides whether it counts.
    panel->inputCode->characterLimit = 16;
    panel->inputCode->transform().setLocalPosition({0, 40, 0});
    panel->inputCode->onSubmit.add([panel](const std::string&) { panel->ClickOpen(); });
    panel->inputCode->select(); // ready for the code, no click needed
    panel->lblStatus->setText("A friend's shared replay joins your list.");
    panel->btnOpen = wd::UIBuilder::button(card, "btnOpen", "Open", {220, 56}, true);
    panel->btnOpen->transform().setLocalPosition({-125, -120, 0});
    panel->btnOpen->clicked.add([panel] { panel->ClickOpen(); });
    return panel;
}

void ReplayCodePanel::ClickOpen() {
    // The input field's submit reaches this too, so disabling btnOpen alone would not stop a
    // second request.
    if (waiting_ || mode != Mode::Open) return;
    auto code = ReplayShare::NormaliseCode(inputCode->value());
    if (!code) {
        lblStatus->setText("[E24A4A]A code is eight letters and digits.[-]");
        return;
    }
    waiting_ = true;
    btnOpen->setInteractable(false);
    lblStatus->setText("Opening...");
    // The name is fixed before the request, so the callback can report the same name that was
    // handed to ReplayShare::Open.
    std::string name = ReplayShare::DefaultName(*code);
    wd::Ref<ReplayCodePanel> self(this);
    ReplayShare::Open(*code, name).then([self, name](wd::Task<>& task) {
        ReplayCodePanel* panel = self.get();
        if (!panel) return;
        panel->waiting_ = false;
        // Ready for another try; after a failure the typed code is left in the field.
        panel->btnOpen->setInteractable(true);
        if (task.isFaulted()) {
            panel->lblStatus->setText("[E24A4A]Not opened: " + task.errorMessage() + "[-]");
            return;
        }
        // Copied out first, because ClickClose destroys the panel that owns opened_. The function
        // may be empty, hence the test before the call.
        auto opened = panel->opened_;
        panel->ClickClose();
        if (opened) opened(name);
    });
}

void ReplayCodePanel::ClickClose() { gameObject().destroy(); }

void ReplayCodePanel::onDestroy() {
    // When an old panel is destroyed, open() may already hold its replacement, which must stay.
    if (open().get() == this) open().reset();
}
