/*
 * Builds the profile pop-up on first use and turns the player's edits into cloud updates. Typing
 * and flag taps land in newName and selectFragId and raise changeName or changeFlag, which
 * together decide whether the save button is visible. Saving runs from ClickSubmit through a
 * rewarded advertisement to SubmitChanges, which reloads the stored profile through SShow once the
 * updates went through. build has to run before SShow, because the later steps use the widgets it
 * creates.
 */
#include "ui/UIPopupRename.h"

#include "common/Hook.h"
#include "core/GameFlowData.h"
#include "core/IServicesBridge.h"
#include "dialogs/App.h"
#include "dialogs/LoadingUI.h"
#include "dialogs/MessageBoxManager.h"
#include "online/OnlineUserManager.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/FlagPicture.h"
#include "ui/UICountryFlagItem.h"

namespace {

constexpr wd::Vec2 kCardSize{720, 560};
constexpr int kColumns = 5;
// Only the addresses count: App::CanClick is given a pointer as the button's key, so both tags can
// hold the same value.
const char kSubmitTag = 0, kCloseTag = 0;

// The slot behind current(): Show fills it and onDestroy empties it, so an empty slot means that
// no pop-up is open.
wd::Ref<UIPopupRename>& open() {
    static wd::Ref<UIPopupRename> popup;
    return popup;
}

void showMessage(const std::string& text) {
    if (MessageBoxManager* boxes = MessageBoxManager::Instance()) boxes->ShowTextMessage(text);
}

// Without a hub, or with an empty flag list, the default flag is still offered, so the grid has at
// least one item.
std::vector<std::string> offeredFlags() {
    GameFlowData* hub = GameFlowData::gInstance();
    if (hub && !hub->flagIds.empty()) return hub->flagIds;
    return {OnlineUserManager::DefaultFlag};
}

} // namespace

UIPopupRename* UIPopupRename::current() { return open().get(); }

// A call while the pop-up is open builds nothing new but still runs SShow, which replaces unsaved
// edits with the stored profile.
UIPopupRename* UIPopupRename::Show() {
    UIPopupRename* popup = current();
    if (!popup) {
        wd::UIRoot* root = wd::UIRoot::create("RenamePopup");
        popup = root->gameObject().addComponent<UIPopupRename>();
        popup->build();
        open().reset(popup);
    }
    popup->SShow();
    return popup;
}

void UIPopupRename::build() {
    const wd::Theme& th = wd::Theme::current();
    wd::Transform* r = &transform();
    wd::UISprite* shade = wd::UIBuilder::panel(r, "Shade", {4000, 4000});
    shade->setShape(wd::ShapeStyle::rect());
    shade->color = th.overlay;
    shade->depth = 700;
    shade->raycastTarget = true; // the menu underneath takes no taps while the pop-up is open
    wd::UISprite* card = wd::UIBuilder::panel(r, "RenameCard", kCardSize);
    card->depth = 701;
    wd::Transform* c = &card->transform();
    wd::Label* title = wd::UIBuilder::label(c, "Title", "[F5A623]Your profile[-]", th.titleSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->transform().setLocalPosition({0, 232, 0});
    wd::Label* nameHint = wd::UIBuilder::label(c, "NameHint", "Name (3 to 20 characters)", th.smallSize, th.mutedText);
    nameHint->transform().setLocalPosition({-60, 188, 0});
    inputName.reset(wd::UIBuilder::inputField(c, "inputName", "Your name", 440));
    inputName->characterLimit = OnlineUserManager::MaxNameLength + 10; // room for spaces trimmed later
    inputName->transform().setLocalPosition({-60, 145, 0});
    wd::Ref<UIPopupRename> self(this);
    inputName->onChange.add([self](const std::string& text) {
        if (self) self->OnInputNameChange(text);
    });
    wd::Label* flagHint = wd::UIBuilder::label(c, "FlagHint", "Choose your flag", th.smallSize, th.mutedText);
    flagHint->transform().setLocalPosition({0, 86, 0});
    const std::vector<std::string> flags = offeredFlags();
    // Rounds up, so a part-filled last row counts: 10 flags give (10 + 4) / 5 = 2 rows and 11 give
    // 3. The status label's height below depends on it.
    const int rows = (int(flags.size()) + kColumns - 1) / kColumns;
    for (size_t i = 0; i < flags.size(); ++i) {
        UICountryFlagItem* item = UICountryFlagItem::build(c, flags[i]);
        const int column = int(i) % kColumns, row = int(i) / kColumns;
        // Centres the five columns on the card: column 0 sits at (0 - 2) * 112 = -224, column 2 at
        // 0 and column 4 at 224. Each further row is 86 lower.
        item->transform().setLocalPosition({(float(column) - (kColumns - 1) / 2.0f) * 112, 30 - float(row) * 86, 0});
        item->onClickCallBack = [self](const std::string& code) {
            if (self) self->OnSelectFlag(code);
        };
        createdFlags.emplace_back(item);
    }
    lblStatus.reset(wd::UIBuilder::label(c, "Status", "", th.smallSize, th.mutedText));
    lblStatus->transform().setLocalPosition({0, 30 - float(rows) * 86 + 20, 0});
    buttonSubmit.reset(wd::UIBuilder::button(c, "buttonSubmit", "Save: watch ad", {240, 56}, true));
    buttonSubmit->transform().setLocalPosition({-130, -225, 0});
    buttonSubmit->clicked.add([self] {
        if (self) self->ClickSubmit();
    });
    wd::Button* close = wd::UIBuilder::button(c, "btnClose", "Close", {200, 56}, false);
    close->transform().setLocalPosition({140, -225, 0});
    close->clicked.add([self] {
        if (self) self->ClickClose();
    });
}

void UIPopupRename::SShow() {
    inputName->setValue(OnlineUserManager::UserName());
    OnSelectFlag(OnlineUserManager::CountryFlagId());
    // Reads the name back from the field, so newName matches what the player sees.
    newName = inputName->value();
    // Both flags are cleared only after the fields are filled, because OnSelectFlag above raises
    // changeFlag. Cleared earlier, the save button would show for an untouched profile.
    changeName = false;
    changeFlag = false;
    lblStatus->setText(OnlineUserManager::TrimName(OnlineUserManager::UserDocumentIdFireStore()).empty()
                           ? "Your profile is not in the cloud yet: it is made once the game reaches it."
                           : "");
    refreshSubmit();
}

void UIPopupRename::OnSelectFlag(const std::string& code) {
    wd::Log::info("Select flag: " + code);
    selectFragId = code;
    // The picture is replaced rather than updated, so the old one has to go first or the two would
    // lie on top of each other.
    if (wd::GameObject* old = sprSelectedFlag.get()) old->destroy();
    wd::Transform* card = inputName->transform().parent();
    sprSelectedFlag.reset(FlagPicture::build(card, code, {96, 64}, {250, 145}, wd::UIBuilder::depthAbove(card) + 1));
    for (auto& item : createdFlags)
        if (item) item->SetTick(selectFragId);
    // A tap counts as a change without a comparison with the stored flag; only SShow takes it
    // back.
    changeFlag = true;
    refreshSubmit();
}

void UIPopupRename::OnInputNameChange(const std::string& text) {
    newName = text;
    changeName = true;
    refreshSubmit();
}

void UIPopupRename::refreshSubmit() { buttonSubmit->gameObject().setActive(changeName || changeFlag); }

void UIPopupRename::ClickSubmit() {
    if (!App::CanClick(&kSubmitTag, kClickGuard) || !(changeName || changeFlag)) return;
    // Refused names are refused before the player watches anything for them.
    if (changeName) {
        // The check sees the trimmed name, so spaces at the ends do not count towards its length.
        // A change of flag alone skips it.
        if (std::string problem = OnlineUserManager::NameProblem(OnlineUserManager::TrimName(newName)); !problem.empty()) {
            lblStatus->setText("[E5484D]" + problem + "[-]");
            return showMessage(problem);
        }
    }
    auto* services = Hook<IServicesBridge>::get();
    if (!services) return;
    wd::Ref<UIPopupRename> self(this);
    // The pop-up may be closed while the advertisement runs, so the reward callback looks it up
    // through the Ref. Nothing waits for the task there: the player learns the outcome from the
    // message SubmitChanges shows.
    services->ShowRewarded(
        AdFeature,
        [self] {
            if (UIPopupRename* popup = self.get()) popup->SubmitChanges();
        },
        [] { showMessage("Check your network connection!"); });
}

wd::Task<std::string> UIPopupRename::SubmitChanges() {
    wd::Ref<UIPopupRename> self(this);
    // Copied before the first co_await: the members can change, or the pop-up can go, while the
    // cloud calls are pending.
    const bool sendName = changeName, sendFlag = changeFlag;
    const std::string name = newName, flag = selectFragId;
    if (LoadingUI* overlay = LoadingUI::Instance()) overlay->Show();
    std::string message = "Done!";
    try {
        // The updates run one after the other. If the name fails, the flag is not sent; if the
        // flag fails, the name has already been changed.
        if (sendName) co_await OnlineUserManager::Rename(name);
        if (sendFlag) co_await OnlineUserManager::ChangeCountryFlag(flag);
        // Reached only when nothing threw. After a failure the edits and their change flags stay,
        // so the player can submit again.
        if (UIPopupRename* popup = self.get()) popup->SShow();
    } catch (const wd::TaskError& e) {
        message = e.what();
        wd::Log::warning(message);
    }
    showMessage(message);
    if (LoadingUI* overlay = LoadingUI::Instance()) overlay->Hide();
    co_return message;
}

void UIPopupRename::ClickClose() {
    if (!App::CanClick(&kCloseTag, kClickGuard)) return;
    gameObject().destroy();
}

void UIPopupRename::onDestroy() {
    // Empties the slot only if it still points at this pop-up, so a late destruction cannot drop a
    // newer one.
    if (open().get() == this) open().reset();
}
