/*
 * Asks for a name and stores one replay under it. Show replaces a prompt that is still up, hands
 * the new one its data and builds the card; the submit of the name field and the Save button both
 * end in SaveAs. SaveAs either leaves the prompt open with a message, so the player can try again,
 * or saves, updates the replay list, closes and reports the name to the caller.
 */
#include "hud/SaveReplayPrompt.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"

namespace {
wd::Ref<SaveReplayPrompt>& open() {
    static wd::Ref<SaveReplayPrompt> prompt;
    return prompt;
}
} // namespace

SaveReplayPrompt* SaveReplayPrompt::current() { return open().get(); }

SaveReplayPrompt* SaveReplayPrompt::Show(std::shared_ptr<const Replay> replay, std::optional<DismountData> run,
                                         const std::string& suggestedName, std::function<void(const std::string&)> onSaved) {
    // One prompt at a time: the older one is destroyed without saving and without calling its
    // onSaved.
    if (SaveReplayPrompt* live = current()) live->gameObject().destroy();
    wd::UIRoot* root = wd::UIRoot::create("SaveReplay");
    auto* prompt = root->gameObject().addComponent<SaveReplayPrompt>();
    // Sharing ownership keeps the replay alive while the player types, even if the caller lets go
    // of it.
    prompt->replay_ = std::move(replay);
    prompt->run_ = std::move(run);
    prompt->onSaved_ = std::move(onSaved);
    prompt->build(suggestedName);
    open().reset(prompt);
    return prompt;
}

void SaveReplayPrompt::build(const std::string& suggestedName) {
    const wd::Theme& theme = wd::Theme::current();
    wd::Transform* p = &wd::UIBuilder::modalPanel(&transform(), "SaveReplayCard", {600, 300})->transform();
    wd::Label* title = wd::UIBuilder::label(p, "Title", "Save replay", theme.titleSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->transform().setLocalPosition({0, 105, 0});
    wd::UIBuilder::label(p, "Rule", "A name of letters, digits and spaces", theme.smallSize, theme.mutedText)
        ->transform()
        .setLocalPosition({0, 62, 0});
    name_.reset(wd::UIBuilder::inputField(p, "ReplayName", "Name of the replay", 480));
    name_->transform().setLocalPosition({0, 14, 0});
    name_->characterLimit = 40;
    // The suggestion goes through the same correction as the typed name in SaveAs, so the player
    // sees the name that would be used.
    name_->setValue(ReplayManager::CorrectName(suggestedName));
    name_->onSubmit.add([this](const std::string& text) { SaveAs(text); });
    message_.reset(wd::UIBuilder::label(p, "Message", "", theme.smallSize, wd::Color::bytes(245, 166, 35)));
    message_->transform().setLocalPosition({0, -34, 0});
    wd::Button* save = wd::UIBuilder::button(p, "btnSaveReplay", "Save", {220, 56}, true);
    save->transform().setLocalPosition({-120, -95, 0});
    save->clicked.add([this] { SaveAs(name_ ? name_->value() : std::string()); });
    wd::Button* cancel = wd::UIBuilder::button(p, "btnCancelSave", "Cancel", {220, 56}, false);
    cancel->transform().setLocalPosition({120, -95, 0});
    cancel->clicked.add([this] { Close(); });
    name_->select();
    wd::KeyboardNavigation::focus(save);
}

std::string SaveReplayPrompt::Message() const {
    wd::Label* m = message_.get();
    return m ? m->text() : std::string();
}

bool SaveReplayPrompt::SaveAs(const std::string& typed) {
    auto say = [this](const std::string& text) {
        if (wd::Label* m = message_.get()) m->setText(text);
    };
    if (!replay_) return false;
    const std::string name = ReplayManager::CorrectName(typed);
    // This catches an empty name as well as one of spaces alone, since neither has a character
    // other than a space.
    if (name.find_first_not_of(' ') == std::string::npos) {
        say("Give the replay a name of letters, digits or spaces");
        return false;
    }
    // A second press on the same name replaces the replay saved under it.
    if (ReplayManager::CheckReplayExist(name) && replaceAsked_ != name) {
        replaceAsked_ = name;
        say("\"" + name + "\" exists: Save again to replace it");
        return false;
    }
    if (!ReplayManager::SaveReplay(name, *replay_, run_ ? &*run_ : nullptr)) {
        say("The replay could not be saved: the disk may be full");
        return false;
    }
    if (ReplaysData* list = ReplaysData::Instance()) {
        // A replaced replay is already listed under this name, so its old entry goes first and the
        // list keeps a single one.
        std::erase_if(list->replayData, [&](const ReplaysData::Entry& e) { return e.first == name; });
        list->AddReplayData(name, run_, true);
    }
    // The callback is copied out because Close destroys the object that holds it, and it runs
    // last, when the prompt has already been told to go.
    auto saved = onSaved_;
    Close();
    if (saved) saved(name);
    return true;
}

void SaveReplayPrompt::Close() {
    if (wd::InputField* name = name_.get()) name->deselect();
    gameObject().destroy();
}

void SaveReplayPrompt::update() {
    // Esc leaves the prompt unless it is taken by the name being typed.
    if (wd::Input::getKeyDown(wd::Key::Escape) || wd::Input::getPadButtonDown(wd::PadButton::B)) Close();
}
