/*
 * Shows one online level on a card with its preview and values, and carries out what the player
 * can do with it: rate, favourite, report and play, or delete and claim coins if it is their own.
 * A single pop-up is shared through open(); Show builds it when needed and SetPanel fills it for a
 * level, then starts two requests whose answers refine the card. Answers can arrive after the
 * pop-up is closed or shows another level, so callbacks that draw on it go through a Ref, and
 * those tied to one level compare token_ or the level's id. While it stands, update refreshes the
 * claim countdown about once a second.
 */
#include "ui/UIPopupOnlineLevelSelected.h"

#include "core/GameFlowData.h"
#include "dialogs/App.h"
#include "dialogs/LoadingUI.h"
#include "dialogs/MessageBoxManager.h"
#include "editor/EditorModeData.h"
#include "online/InternetController.h"
#include "online/OnlineLevelApi.h"
#include "online/OnlineLevelCache.h"
#include "online/OnlineLevelManager.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/GameClock.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "ui/GameScenes.h"
#include "ui/OnlineLevelItemUI.h"

namespace {

constexpr wd::Vec2 kCardSize{900, 520};
// The contents are never read; only the address of each element matters, as a distinct key handed
// to App::CanClick. Tags in use are 0 rate, 1 favourite, 2 play, 3 delete, 4 claim and 5 report; a
// new action needs its own index within the array.
const char kGuardTags[7] = {};

// Holds the one pop-up that is open. Show fills it and onDestroy empties it.
wd::Ref<UIPopupOnlineLevelSelected>& open() {
    static wd::Ref<UIPopupOnlineLevelSelected> popup;
    return popup;
}

// Without a message box manager the text is dropped silently. It needs nothing from the pop-up, so
// results can still be told after the card has closed.
void showMessage(const std::string& text) {
    if (MessageBoxManager* boxes = MessageBoxManager::Instance()) boxes->ShowTextMessage(text);
}

bool accept(int tag) { return App::CanClick(&kGuardTags[tag], UIPopupOnlineLevelSelected::kClickGuard); }

// Makes a button that calls a member function of the pop-up. The handler keeps a Ref and does
// nothing once the pop-up is gone.
wd::Button* action(wd::Transform* parent, const char* name, const char* text, wd::Vec2 at, wd::Vec2 size, bool primary,
                   void (UIPopupOnlineLevelSelected::*what)(), UIPopupOnlineLevelSelected* popup) {
    wd::Button* b = wd::UIBuilder::button(parent, name, text, size, primary);
    b->transform().setLocalPosition({at.x, at.y, 0});
    wd::Ref<UIPopupOnlineLevelSelected> self(popup);
    b->clicked.add([self, what] {
        if (self) (self.get()->*what)();
    });
    return b;
}

} // namespace

UIPopupOnlineLevelSelected* UIPopupOnlineLevelSelected::current() { return open().get(); }

// An open pop-up is reused and refilled, so its widgets and listener are made once. A new one must
// be built before SetPanel, which writes straight into the widgets.
UIPopupOnlineLevelSelected* UIPopupOnlineLevelSelected::Show(const wd::DocumentSnapshot& level) {
    UIPopupOnlineLevelSelected* popup = current();
    if (!popup) {
        wd::UIRoot* root = wd::UIRoot::create("OnlineLevelPopup");
        popup = root->gameObject().addComponent<UIPopupOnlineLevelSelected>();
        popup->build();
        open().reset(popup);
    }
    popup->SetPanel(level);
    return popup;
}

// Creates every widget once, with empty texts that SetPanel and RefreshClaim fill. Two groups
// share the right side of the card, one for others' levels and one for the player's own, and
// SetPanel shows one of them.
void UIPopupOnlineLevelSelected::build() {
    const wd::Theme& th = wd::Theme::current();
    wd::Transform* r = &transform();
    wd::UISprite* shade = wd::UIBuilder::panel(r, "Shade", {4000, 4000});
    shade->setShape(wd::ShapeStyle::rect());
    shade->color = th.overlay;
    shade->depth = 600;
    // The shade takes the taps, so they do not reach what lies behind the card.
    shade->raycastTarget = true;
    wd::UISprite* card = wd::UIBuilder::panel(r, "LevelCard", kCardSize);
    card->depth = 601;
    wd::Transform* c = &card->transform();
    const int depth = wd::UIBuilder::depthAbove(c) + 1;
    sprLevelImage.reset(wd::UIBuilder::shape(c, "sprLevelImage", wd::ShapeStyle::rect(), UIPopupOnlineLevelSelected::kPreviewSize,
                                             {-210, 40}, th.field, depth));
    auto text = [&](const char* name, wd::Vec2 at, int size, wd::Color color) {
        wd::Label* l = wd::UIBuilder::label(c, name, "", size, color);
        l->transform().setLocalPosition({at.x, at.y, 0});
        return l;
    };
    lblLevelName.reset(text("lblLevelName", {220, 200}, th.headingSize, th.text));
    lblLevelName->fontStyle = wd::FontStyle::Bold;
    lblOwner.reset(text("lblOwner", {220, 158}, th.bodySize, th.mutedText));
    lblPopular.reset(text("lblPopular", {140, 116}, th.bodySize, th.text));
    lblRate.reset(text("lblRate", {300, 116}, th.bodySize, wd::Color::bytes(245, 166, 35)));
    lblNote.reset(text("lblNote", {-210, -128}, th.smallSize, th.mutedText));

    // Others' levels: rate, favour, play.
    wd::GameObject* others = wd::GameObject::create("groupNotMyLevel", c);
    groupNotMyLevel.reset(others);
    wd::Label* rateHint = wd::UIBuilder::label(&others->transform(), "RateHint", "Your rating", th.smallSize, th.mutedText);
    rateHint->transform().setLocalPosition({220, 74, 0});
    wd::Ref<UIPopupOnlineLevelSelected> self(this);
    for (int i = 0; i < 5; ++i) {
        wd::Button* star = wd::UIBuilder::button(&others->transform(), "Star" + std::to_string(i + 1), "★", {56, 52}, false);
        // The stars stand 60 apart and are 56 wide: i = 0 is at x 100 and i = 4 at x 340. The
        // handler passes i + 1, so votes run from 1 to 5.
        star->transform().setLocalPosition({100 + float(i) * 60, 30, 0});
        star->clicked.add([self, i] {
            if (self) self->RateLevel(i + 1);
        });
        stars[size_t(i)].reset(star);
    }
    wd::Button* favourite = action(&others->transform(), "btnFavourite", "Favourite", {220, -40}, {300, 50}, false,
                                   &UIPopupOnlineLevelSelected::ClickFavourite, this);
    sprHeart.reset(wd::UIBuilder::shape(&favourite->transform(), "sprHeart", wd::ShapeStyle::ellipse(), {20, 20}, {-110, 0},
                                        wd::Color::white(), wd::UIBuilder::depthAbove(&favourite->transform()) + 1));

    action(&others->transform(), "btnReport", "Report", {220, -100}, {300, 50}, false, &UIPopupOnlineLevelSelected::ClickReport,
           this);
    wd::GameObject* reasons = wd::GameObject::create("groupReport", &others->transform());
    groupReport.reset(reasons);
    const char* const kReasons[] = {"offensive", "broken", "spam", "copied", "other"};
    for (int i = 0; i < 5; ++i) {
        wd::Button* reason =
            wd::UIBuilder::button(&reasons->transform(), std::string("Reason_") + kReasons[i], kReasons[i], {124, 40}, false);
        // Three to a row: i = 4 falls in column 1 of row 1, at x -340 + 130 = -210 and y -166 - 46
        // = -212.
        reason->transform().setLocalPosition({-340 + float(i % 3) * 130, -166 - float(i / 3) * 46, 0});
        // The handler holds its own copy of the reason, which is also the exact text passed on to
        // ReportLevel.
        const std::string why = kReasons[i];
        reason->clicked.add([self, why] {
            if (self) self->SendReport(why);
        });
    }
    // Hidden until ClickReport opens it.
    reasons->setActive(false);

    // One's own level: delete, and claim the held coins a day after the upload.
    wd::GameObject* mine = wd::GameObject::create("groupMyLevel", c);
    groupMyLevel.reset(mine);
    wd::Label* ownHint = wd::UIBuilder::label(&mine->transform(), "OwnHint", "Your level", th.bodySize, th.success);
    ownHint->transform().setLocalPosition({220, 60, 0});
    action(&mine->transform(), "btnDelete", "Delete", {220, -100}, {300, 50}, false, &UIPopupOnlineLevelSelected::ClickDelete,
           this);
    // A group of its own inside groupMyLevel, so the claim can vanish once taken while Delete
    // stays.
    wd::GameObject* claim = wd::GameObject::create("groupButonClaim", &mine->transform());
    groupButonClaim.reset(claim);
    btnClaim.reset(action(&claim->transform(), "btnClaim", "Claim 10000 coins", {220, -10}, {300, 56}, false,
                          &UIPopupOnlineLevelSelected::ClickClaim, this));
    lblTimeRemain.reset(wd::UIBuilder::label(&claim->transform(), "lblTimeRemain", "", th.smallSize, th.mutedText));
    lblTimeRemain->transform().setLocalPosition({220, 28, 0});

    btnPlay.reset(action(c, "btnPlay", "Play", {120, -200}, {220, 60}, true, &UIPopupOnlineLevelSelected::ClickPlay, this));
    action(c, "btnBack", "Back", {340, -200}, {180, 60}, false, &UIPopupOnlineLevelSelected::ClickBack, this);

    // ClickFavourite does not touch the heart; it is recoloured here. The event is shared by all
    // levels, hence the id check. The handle is kept because onDestroy has to remove the listener.
    favouriteListener_ = OnlineLevelManager::OnSetFavourite.add([self](const wd::DocumentSnapshot& level) {
        UIPopupOnlineLevelSelected* popup = self.get();
        if (popup && popup->linkSnapshot && popup->linkSnapshot->id() == level.id())
            popup->sprHeart->color = OnlineLevelManager::CheckFavourite(level) ? wd::Theme::current().danger : wd::Color::white();
    });
}

// Writes the values that a vote can change together with the names; used for a freshly shown level
// and for the snapshot that comes back from rating. A level without a "Rate" field shows as 3.0.
void UIPopupOnlineLevelSelected::showValues(const wd::DocumentSnapshot& level) {
    lblLevelName->setText(level.getString("LevelName"));
    lblOwner->setText("by " + level.getString("Owner"));
    lblPopular->setText(OnlineLevelItemUI::FormatPlays(level.getInt64("Popular")));
    lblRate->setText(OnlineLevelItemUI::FormatRate(level.getDouble("Rate", 3.0)) + " stars");
}

// Resets everything left from the level shown before, draws what is known locally, then asks for
// the server's state and the preview. The two answers may come in either order, as each touches
// different widgets.
void UIPopupOnlineLevelSelected::SetPanel(const wd::DocumentSnapshot& level) {
    linkSnapshot = level;
    // Has to change before the requests below copy it: an answer carrying an older token belongs
    // to an earlier call and is dropped, even if the same level is shown again.
    ++token_;
    // The old picture goes at once, or it would stand beside the new level's name until the next
    // one loads.
    sprLevelImage->setImage(nullptr);
    sprLevelImage->color = wd::Theme::current().field;
    sprLevelImage->setSize(UIPopupOnlineLevelSelected::kPreviewSize);
    lblNote->setText("Loading the preview...");
    showValues(level);
    claimTime = OnlineLevelManager::ClaimTime(level);
    DisplayStar(OnlineLevelManager::GetCurrentRateOfLevel(level));
    // Must be set before RefreshClaim, which returns straight away for a level that is not the
    // player's.
    isMyLevel = OnlineLevelManager::IsMyLevel(level);
    groupMyLevel->setActive(isMyLevel);
    groupNotMyLevel->setActive(!isMyLevel);
    groupReport->setActive(false);
    sprHeart->color = OnlineLevelManager::CheckFavourite(level) ? wd::Theme::current().danger : wd::Color::white();
    // A negative time makes the next update check the claim without waiting out the second.
    lastCheckTime = -1;
    RefreshClaim();
    wd::Ref<UIPopupOnlineLevelSelected> self(this);
    const uint64_t token = token_;
    // The cloud's own word on the player's vote and the claim, when it can be had.
    OnlineLevelApi::Get(level.id()).then([self, token](wd::Task<OnlineLevelApi::LevelState>& state) {
        UIPopupOnlineLevelSelected* popup = self.get();
        if (!popup || popup->token_ != token || !state.isSucceeded()) return;
        const OnlineLevelApi::LevelState& s = state.result();
        if (s.myVote > 0) popup->DisplayStar(s.myVote);
        if (s.isOwn) {
            popup->claimTime = s.claimableAt;
            // Recorded before RefreshClaim, which asks again whether the coins can still be
            // claimed.
            if (s.claimed) OnlineLevelManager::ClaimedCoinLevelDocumentIDList.Append(s.level.id());
            popup->RefreshClaim();
        }
    });
    OnlineLevelCache::LoadOnlineLevelImage(level).then([self, token](wd::Task<std::string>& answer) {
        UIPopupOnlineLevelSelected* popup = self.get();
        if (!popup || popup->token_ != token) return;
        // A failed download and a file that does not load as an image both end as null and share
        // the same note.
        std::shared_ptr<wd::Image> image = answer.isSucceeded() ? wd::Image::load(answer.result()) : nullptr;
        if (!image) {
            popup->lblNote->setText("No preview: the level still plays.");
            return;
        }
        popup->lblNote->setText("");
        popup->sprLevelImage->setImage(image, false);
        // White replaces the placeholder's field colour, which would otherwise tint the picture.
        popup->sprLevelImage->color = wd::Color::white();
        // Set again after the image, so the preview fills the same frame whatever the picture's
        // own size.
        popup->sprLevelImage->setSize(UIPopupOnlineLevelSelected::kPreviewSize);
    });
}

// Lights the stars up to value: 3 lights the first three and gives the others the secondary
// colour, and 0 lights none.
void UIPopupOnlineLevelSelected::DisplayStar(int value) {
    const wd::Theme& th = wd::Theme::current();
    for (int k = 1; k <= 5; ++k)
        if (wd::Button* star = stars[size_t(k - 1)].get()) {
            if (auto* s = star->getComponent<wd::UISprite>())
                s->color = value >= k ? wd::Color::bytes(245, 166, 35) : th.secondary;
        }
}

// Draws the new vote at once, before the server has answered. When the answer comes, the stars are
// drawn again from GetCurrentRateOfLevel, so they end on the vote the manager holds, not on the
// tap.
void UIPopupOnlineLevelSelected::RateLevel(int value) {
    if (!linkSnapshot || isMyLevel || !accept(0)) return;
    DisplayStar(value);
    wd::Ref<UIPopupOnlineLevelSelected> self(this);
    const std::string id = linkSnapshot->id();
    OnlineLevelManager::RateLevel(*linkSnapshot, value).then([self, id](wd::Task<wd::DocumentSnapshot>& vote) {
        UIPopupOnlineLevelSelected* popup = self.get();
        // Comes before the pop-up checks, so a failed vote is reported even if the card has
        // closed.
        if (!vote.isSucceeded()) showMessage(vote.errorMessage());
        // Compared by id, not by token_: if the same level was opened again meanwhile, the answer
        // still applies to it.
        if (!popup || !popup->linkSnapshot || popup->linkSnapshot->id() != id) return;
        // The fresh values go to the labels only; linkSnapshot stays the one given to SetPanel.
        if (vote.isSucceeded()) popup->showValues(vote.result());
        popup->DisplayStar(OnlineLevelManager::GetCurrentRateOfLevel(*popup->linkSnapshot));
    });
}

void UIPopupOnlineLevelSelected::ClickFavourite() {
    if (!linkSnapshot || !accept(1)) return;
    OnlineLevelManager::SetFavourite(*linkSnapshot);
    // Called as soon as SetFavourite returns, without waiting for any answer.
    if (onListChanged) onListChanged();
}

void UIPopupOnlineLevelSelected::ClickPlay() {
    if (!linkSnapshot || !accept(2)) return;
    // Copied, because the connection check may answer after the pop-up has closed or moved to
    // another level. startPlay uses only this copy and nothing of the pop-up.
    const wd::DocumentSnapshot level = *linkSnapshot;
    InternetController::Instance().CheckInternet([level](bool connected) {
        if (connected) startPlay(level);
    });
}

// Loads the level's map behind a cancellable overlay, then hands it to the gameplay scene. Nothing
// is counted, listed as recent or stored until the map has loaded.
void UIPopupOnlineLevelSelected::startPlay(const wd::DocumentSnapshot& level) {
    // Shared by the overlay's cancel action and the load's callback. Cancelling does not stop the
    // load; it only makes its result ignored, so the player is not pulled into a level they backed
    // out of.
    auto cancelled = std::make_shared<bool>(false);
    if (LoadingUI* overlay = LoadingUI::Instance()) overlay->ShowWithCancelAction("Loading", [cancelled] { *cancelled = true; });
    OnlineLevelCache::LoadOnlineLevelData(level).then([cancelled, level](wd::Task<EditorMap>& loaded) {
        if (*cancelled) return;
        // The overlay goes first, so that it does not cover an error message.
        if (LoadingUI* overlay = LoadingUI::Instance()) overlay->Hide();
        if (!loaded.isSucceeded()) return showMessage(loaded.errorMessage());
        // The play is counted by the cloud, once per start; a failure to count does not stop the run.
        OnlineLevelManager::AddPopular(level).then([](wd::Task<wd::DocumentSnapshot>& counted) {
            if (!counted.isSucceeded()) wd::Log::warning("Play not counted: " + counted.errorMessage());
        });
        OnlineLevelManager::AddRecentLevel(level);
        // The map and the play mode are put in place before goTo, since the scene change is what
        // starts the run.
        if (EditorModeData* editor = EditorModeData::Instance())
            editor->currentOnlineEditorLevel = std::make_shared<EditorMap>(loaded.result());
        if (GameFlowData* hub = GameFlowData::gInstance()) hub->currentPlayMode = PlayMode::OnlineLevel;
        scenes::goTo(scenes::kGameplay);
    });
}

// Asks for confirmation first; nothing is deleted unless the box is closed with OK.
void UIPopupOnlineLevelSelected::ClickDelete() {
    if (!linkSnapshot || !isMyLevel || !accept(3)) return;
    MessageBoxManager* boxes = MessageBoxManager::Instance();
    if (!boxes) return;
    MessageBoxConfig config;
    config.SetText("Delete level " + linkSnapshot->getString("LevelName") + " from database?")
        .SetCancelButton(true)
        .SetOkButtonNormal(true);
    wd::Ref<UIPopupOnlineLevelSelected> self(this);
    // The level is fixed when the question is asked, so the one deleted is the one named in the
    // box, whatever the pop-up shows later.
    const wd::DocumentSnapshot level = *linkSnapshot;
    config.OnHideEndAction = [self, level](bool ok, const std::string&) {
        if (!ok) return;
        auto cancelled = std::make_shared<bool>(false);
        if (LoadingUI* overlay = LoadingUI::Instance())
            overlay->ShowWithCancelAction("Deleting", [cancelled] { *cancelled = true; });
        OnlineLevelManager::DeleteLevel(level).then([self, cancelled](wd::Task<>& removed) {
            if (LoadingUI* overlay = LoadingUI::Instance()) overlay->Hide();
            if (*cancelled) return;
            showMessage(removed.isSucceeded() ? "Deleted!" : removed.errorMessage());
            UIPopupOnlineLevelSelected* popup = self.get();
            if (!popup || !removed.isSucceeded()) return;
            // The list is told before ClickBack, because ClickBack destroys the object that holds
            // this callback.
            if (popup->onListChanged) popup->onListChanged();
            popup->ClickBack();
        });
    };
    boxes->ShowMessage(config);
}

// Brings the claim button and its countdown up to date. Called when a level is shown, when the
// server's state arrives, after a claim, and from update as time passes.
void UIPopupOnlineLevelSelected::RefreshClaim() {
    if (!isMyLevel || !linkSnapshot) return;
    const bool claimed = !OnlineLevelManager::CheckCanClaimCoin(*linkSnapshot);
    groupButonClaim->setActive(!claimed);
    if (claimed) return;
    // Both are in seconds. With claimTime 1000 and the clock at 400, 600 remain and the button is
    // locked and dimmed to 0.6; from 1000 on, remain is 0 or less and it opens.
    const int64_t remain = claimTime - GameClock::current().secondsNow();
    canClaim = remain <= 0;
    btnClaim->setInteractable(canClaim);
    if (auto* s = btnClaim->getComponent<wd::UISprite>()) s->setAlpha(canClaim ? 1.0f : 0.6f);
    // The whole time left, days counted in the hours.
    lblTimeRemain->setText(canClaim ? "Your coins are ready" : "Claim in " + OnlineLevelManager::FormatRemaining(remain));
}

// claiming_ covers the whole wait for the answer, which may outlast the click guard, so a second
// claim cannot start meanwhile. It is cleared on success and on failure alike, which lets the
// player try again.
void UIPopupOnlineLevelSelected::ClickClaim() {
    if (!linkSnapshot || !canClaim || claiming_ || !accept(4)) return;
    claiming_ = true;
    wd::Ref<UIPopupOnlineLevelSelected> self(this);
    OnlineLevelManager::ClaimCoin(*linkSnapshot).then([self](wd::Task<int64_t>& claim) {
        UIPopupOnlineLevelSelected* popup = self.get();
        if (!claim.isSucceeded()) showMessage("The coins were not claimed: check your internet connection and try again.");
        // Paid first, drawn after: the coins are the player's even if the pop-up went away.
        const int64_t paid = claim.isSucceeded() ? claim.result() : 0;
        UIButtonCoin* counter = UIButtonCoin::gInstance();
        // The flying coins start at the claim button, so they are drawn only while the pop-up
        // exists.
        if (paid > 0 && counter && popup) counter->PlayFlyCoinEfx(paid, popup->btnClaim->transform().position());
        if (!popup) return;
        popup->claiming_ = false;
        popup->RefreshClaim();
    });
}

// Destroying the object leads to onDestroy, which frees the slot in open(); the next Show then
// builds a new pop-up.
void UIPopupOnlineLevelSelected::ClickBack() { gameObject().destroy(); }

void UIPopupOnlineLevelSelected::ClickReport() {
    if (!linkSnapshot || isMyLevel || !accept(5)) return;
    // The same button opens and closes the reasons. The question takes over the note that also
    // carries the preview's messages, and closing leaves that note empty.
    groupReport->setActive(!groupReport->activeSelf());
    lblNote->setText(groupReport->activeSelf() ? "Why should this level be looked at?" : "");
}

void UIPopupOnlineLevelSelected::SendReport(const std::string& reason) {
    if (!linkSnapshot || isMyLevel) return;
    // Closed before the report is sent, which takes the reason buttons away while the answer is
    // awaited.
    groupReport->setActive(false);
    lblNote->setText("");
    // The callback captures nothing, so the thanks or the error appears even if the card was
    // closed in the meantime.
    OnlineLevelManager::ReportLevel(*linkSnapshot, reason).then([](wd::Task<bool>& report) {
        showMessage(report.isSucceeded() ? "Thank you: the level will be looked at." : report.errorMessage());
    });
}

void UIPopupOnlineLevelSelected::update() {
    // Unscaled time, so the countdown goes on even when game time is slowed or stopped.
    const double now = wd::Time::unscaledTime();
    // At most one refresh a second: after a check at 10.0, a frame at 10.6 returns here and one at
    // 11.0 goes on. A negative lastCheckTime skips the wait.
    if (lastCheckTime >= 0 && now - lastCheckTime < 1.0) return;
    lastCheckTime = now;
    RefreshClaim();
}

void UIPopupOnlineLevelSelected::onDestroy() {
    // OnSetFavourite belongs to the manager and outlives the pop-up, so the listener has to be
    // taken off here or one would pile up with each pop-up built.
    if (favouriteListener_) OnlineLevelManager::OnSetFavourite.remove(favouriteListener_);
    // Cleared only if the slot still points to this pop-up, so a newer one registered there is
    // left alone.
    if (open().get() == this) open().reset();
}
