/*
 * Builds and runs a pop-up for one rank prize, from filling its labels to claiming the coins. Set
 * stores the rank and board and works out the prize, and Show only makes the root visible, so Set
 * has to run for the right prize to appear. Both ways of collecting end in collect, which passes
 * the claim to LeaderBoardManager and redraws from its answer. Whether a prize is already taken or
 * still being claimed is asked of RankPersistentData and the manager each time, not kept here.
 */
#include "ui/UIPopUpRankReward.h"

#include "common/Hook.h"
#include "core/IServicesBridge.h"
#include "dialogs/App.h"
#include "leaderboard/LeaderBoardManager.h"
#include "leaderboard/RankPersistentData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/MenuPanels.h"

UIPopUpRankReward* UIPopUpRankReward::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    wd::GameObject* root = wd::GameObject::create("UIPopUpRankReward", parent);
    auto* popup = root->addComponent<UIPopUpRankReward>();
    // The shade over the screen takes the taps meant for what is behind it.
    // Beside the box, not above it: a widget's alpha fades everything under it.
    wd::UISprite* shade = wd::UIBuilder::panel(&root->transform(), "Shade", {4000, 4000});
    shade->color = th.overlay;
    // Depths are stacked from the parent: the shade 40 above it, the box one above the shade and
    // the coin icon two above the box.
    shade->depth = wd::UIBuilder::depthAbove(parent) + 40;
    shade->gameObject().addComponent<wd::Button>();
    wd::UISprite* box = wd::UIBuilder::panel(&root->transform(), "Box", {540, 400});
    box->depth = shade->depth + 1;
    box->color = th.panel.withAlpha(1);
    wd::Transform* b = &box->transform();
    auto line = [&](const char* name, float y, int size) {
        wd::Label* l = wd::UIBuilder::label(b, name, "", size);
        l->transform().setLocalPosition({0, y, 0});
        return l;
    };
    popup->lbLevel = line("Level", 160, th.headingSize);
    popup->lbLevel->fontStyle = wd::FontStyle::Bold;
    popup->lbBoard = line("Board", 122, th.bodySize);
    popup->lbTop = line("Top", 70, th.headingSize);
    popup->lbScore = line("Score", 30, th.bodySize);
    popup->lbPrize = line("Prize", -12, th.headingSize);
    popup->lbPrize->fontStyle = wd::FontStyle::Bold;
    menu::coinIcon(b, {135, -12}, box->depth + 2);
    popup->lbNote = line("Note", -52, th.smallSize);

    wd::GameObject* waiting = wd::GameObject::create("NotCollected", b);
    popup->btnCollect = wd::UIBuilder::button(&waiting->transform(), "Collect", "Collect", {200, 52}, true);
    popup->btnCollect->transform().setLocalPosition({-110, -110, 0});
    // The button hangs under the pop-up's own root, so a plain pointer is captured here; the
    // answers that arrive later, below, go through a Ref that is checked first.
    popup->btnCollect->clicked.add([popup] { popup->ClickCollect(); });
    popup->btnCollectAds = wd::UIBuilder::button(&waiting->transform(), "CollectAds", "Ad: collect x2", {200, 52}, false);
    popup->btnCollectAds->transform().setLocalPosition({110, -110, 0});
    popup->btnCollectAds->clicked.add([popup] { popup->ClickCollectADS(); });
    popup->groupNotCollected.reset(waiting);
    wd::GameObject* done = wd::GameObject::create("Collected", b);
    wd::Label* collected = wd::UIBuilder::label(&done->transform(), "CollectedText", "[32BB8F]Collected![-]", th.headingSize);
    collected->transform().setLocalPosition({0, -110, 0});
    popup->groupCollected.reset(done);
    wd::Button* close = wd::UIBuilder::button(b, "Close", "Close", {160, 44}, false);
    close->transform().setLocalPosition({0, -165, 0});
    close->clicked.add([popup] { popup->ClickClose(); });
    // Built hidden; Show turns it on.
    root->setActive(false);
    return popup;
}

// Can be called again for another prize: every label is rewritten and the groups are chosen anew.
void UIPopUpRankReward::Set(const LBRankLevelData& rank, LeaderBoardScoreType board) {
    data = rank;
    type = board;
    prize = LeaderBoardManager::GetPrizeFromTop(rank.Top);
    lbLevel->setText(rank.LevelName);
    lbBoard->setText(board == LeaderBoardScoreType::TopScore ? "Top Score" : "Total Score");
    lbTop->setText("Top: " + std::to_string(rank.Top));
    lbScore->setText("Score: " + std::to_string(rank.Score));
    lbPrize->setText("Prize: " + std::to_string(prize));
    // Cleared before refreshGroups, because that may write "Collecting..." for a claim still under
    // way.
    lbNote->setText("");
    refreshGroups();
}

void UIPopUpRankReward::Show() { gameObject().setActive(true); }

// Picks what stands at the bottom of the box. An uncollected prize of 0 hides both groups, so
// neither the buttons nor "Collected!" show and only Close is left.
void UIPopUpRankReward::refreshGroups() {
    const bool collected = RankPersistentData::IsCollectedPrizeLevel(data.LevelName, type);
    if (wd::GameObject* g = groupNotCollected.get()) g->setActive(!collected && prize > 0);
    if (wd::GameObject* g = groupCollected.get()) g->setActive(collected);
    LeaderBoardManager* m = LeaderBoardManager::Instance();
    setWaiting(m && m->IsCollecting(data.LevelName, type));
}

// Turning waiting off frees the buttons but leaves the note as it is, so the caller decides what
// the note says next.
void UIPopUpRankReward::setWaiting(bool waiting) {
    btnCollect->setInteractable(!waiting);
    btnCollectAds->setInteractable(!waiting);
    if (waiting) lbNote->setText("Collecting...");
}

void UIPopUpRankReward::ClickCollect() {
    if (!App::CanClick(btnCollect, 0.1f)) return;
    collect(false);
}

void UIPopUpRankReward::ClickCollectADS() {
    if (!App::CanClick(btnCollectAds, 0.1f)) return;
    auto* services = Hook<IServicesBridge>::get();
    if (!services) return;
    // The advertisement ends much later than this call, and the pop-up may be gone by then, so
    // both callbacks check the Ref.
    wd::Ref<UIPopUpRankReward> self(this);
    // The double is offered for a watched advertisement only.
    const bool shown = services->ShowRewarded(
        "rank_reward_double",
        [self] {
            if (self) self->collect(true);
        },
        [self] {
            if (self) self->lbNote->setText("The advertisement was not watched to the end");
        });
    // A false return means that no advertisement started.
    if (!shown) lbNote->setText("No advertisement is ready. Please try again later.");
}

void UIPopUpRankReward::collect(bool isDouble) {
    LeaderBoardManager* m = LeaderBoardManager::Instance();
    // One claim at a time for the same level and board; a further tap is ignored while the manager
    // is busy with it.
    if (!m || m->IsCollecting(data.LevelName, type)) return;
    wd::Ref<UIPopUpRankReward> self(this);
    // Level and board are copied because Set may put another prize in the pop-up before the answer
    // comes; an answer for the earlier prize then leaves the pop-up untouched.
    const std::string level = data.LevelName;
    const LeaderBoardScoreType board = type;
    m->CollectPrize(level, board, isDouble, [self, level, board](LeaderBoardManager::CollectResult r) {
        UIPopUpRankReward* popup = self.get();
        if (!popup || popup->data.LevelName != level || popup->type != board) return;
        // Groups first, note second: refreshGroups can write to the note, and the result must be
        // what stays. With 50 coins paid it reads "+50 coins", otherwise the manager's message.
        popup->refreshGroups();
        popup->lbNote->setText(r.paid ? "+" + std::to_string(r.coins) + " coins" : r.message);
        if (popup->onCollectGift) popup->onCollectGift();
    });
    // Asks the manager instead of assuming true, so a claim that was refused or answered at once
    // does not leave the buttons locked.
    setWaiting(m->IsCollecting(level, board));
}

void UIPopUpRankReward::ClickClose() { gameObject().setActive(false); }
