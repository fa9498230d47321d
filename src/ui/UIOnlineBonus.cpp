/*
 * Counts down to a timed coin gift and pays it out, once or doubled for watching an advertisement.
 * The gift's timing and amount belong to OnlineBonusController; this screen polls it through
 * update() and Refresh(). Both collect methods go through Collect() and, when it returns an
 * amount, paid() refreshes the screen, plays the coin effect and closes the screen.
 */
#include "ui/UIOnlineBonus.h"

#include "common/Hook.h"
#include "core/GameFlowData.h"
#include "core/IServicesBridge.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "progression/OnlineBonusController.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

namespace {
constexpr wd::Vec2 kPanelSize{700, 460};
} // namespace

UIOnlineBonus* UIOnlineBonus::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    auto* ui = menu::newScreen<UIOnlineBonus>(parent, OnlineBonusScreen::kPanel);
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, kPanelSize, "Online bonus", ScreenStack::GoBack);
    wd::Label* intro = wd::UIBuilder::label(frame.panel, "Intro", "Keep playing: a coin gift waits every five minutes.",
                                            th.bodySize, th.mutedText);
    intro->transform().setLocalPosition({0, 120, 0});
    ui->lbTime.reset(wd::UIBuilder::label(frame.panel, "lbTime", "", th.titleSize));
    ui->lbTime->fontStyle = wd::FontStyle::Bold;
    ui->lbTime->transform().setLocalPosition({0, 40, 0});
    ui->lbAmount.reset(wd::UIBuilder::label(frame.panel, "lbAmount", "", th.bodySize, wd::Color::bytes(245, 166, 35)));
    ui->lbAmount->transform().setLocalPosition({0, -30, 0});
    wd::Ref<UIOnlineBonus> self(ui);
    ui->buttonCollectNormal.reset(wd::UIBuilder::button(frame.panel, "buttonCollectNormal", "Collect", {240, 60}));
    ui->buttonCollectNormal->transform().setLocalPosition({-140, -130, 0});
    ui->buttonCollectNormal->clicked.add([self] {
        if (self) self->CollectNormal();
    });
    ui->buttonCollectADS.reset(wd::UIBuilder::button(frame.panel, "buttonCollectADS", "Watch ad: x2", {240, 60}, false));
    ui->buttonCollectADS->transform().setLocalPosition({140, -130, 0});
    ui->buttonCollectADS->clicked.add([self] {
        if (self) self->CollectDouble();
    });
    ui->gameObject().setActive(true);
    return ui;
}

// Without a controller the time is blank and both buttons are off. nextReward is read only when
// ready is true, which already implies that the controller exists.
void UIOnlineBonus::Refresh() {
    OnlineBonusController* bonus = OnlineBonusController::Instance();
    const double now = wd::Time::realtimeSinceStartup();
    const bool ready = bonus && bonus->canGetReward(now);
    lbTime->setText(bonus ? OnlineBonusController::FormatTimeLeft(bonus->GetTimeLeft(now)) : "");
    lbTime->color = ready ? wd::Theme::current().success : wd::Theme::current().text;
    lbAmount->setText(ready ? "You got " + std::to_string(bonus->nextReward) : "The next gift is on its way.");
    buttonCollectNormal->setInteractable(ready);
    buttonCollectADS->setInteractable(ready);
}

void UIOnlineBonus::SShow() {
    Refresh();
    GameUI::SShow();
}

void UIOnlineBonus::update() {
    const double now = wd::Time::realtimeSinceStartup();
    if (now < nextTick_) return;
    // The next tick is set even while the screen is hidden, and SShow() refreshes on its own, so a
    // reopened screen does not begin with old text.
    nextTick_ = now + 0.1;
    if (IsShow) Refresh();
}

// Refreshes at once, so the buttons follow the new state while the coins still fly. The screen
// closes when the effect calls back, or immediately if there is no coin counter. The name test
// keeps a late callback from closing another screen that has since come to the top.
void UIOnlineBonus::paid(int64_t amount) {
    Refresh();
    auto back = [] {
        if (ScreenStack* stack = ScreenStack::gInstance(); stack && stack->topName() == OnlineBonusScreen::kPanel) stack->back();
    };
    UIButtonCoin* counter = UIButtonCoin::gInstance();
    if (counter) counter->PlayFlyCoinEfx(amount, buttonCollectNormal->transform().position(), back);
    else back();
}

void UIOnlineBonus::CollectNormal() {
    OnlineBonusController* bonus = OnlineBonusController::Instance();
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    if (!bonus || !wallet) return;
    // An amount of 0 means nothing was paid, so the screen stays open without an effect.
    if (const int64_t amount = bonus->Collect(*wallet, wd::Time::realtimeSinceStartup(), 1, "online_reward")) paid(amount);
}

void UIOnlineBonus::CollectDouble() {
    OnlineBonusController* bonus = OnlineBonusController::Instance();
    auto* services = Hook<IServicesBridge>::get();
    // Asked before the advertisement starts, so that the player does not watch one when no gift is
    // ready.
    if (!bonus || !services || !bonus->canGetReward(wd::Time::realtimeSinceStartup())) return;
    // Paid when the advertisement ends, whether or not this screen is still there; the rules
    // themselves refuse a second payment of the same gift.
    wd::Ref<UIOnlineBonus> self(this);
    services->ShowRewarded("online_reward_x2", [self] {
        // Counted before the payment is tried, so the watched video counts even if Collect() then
        // pays nothing.
        if (GameFlowData* hub = GameFlowData::gInstance()) hub->UpdateAchievement(ACHIEVEMENT_ID::WATCHVIDEOSTIME, 1);
        // Controller and wallet are looked up afresh, as the callback may run long after the
        // click. The wallet is paid without the screen; self is needed only for the effect and
        // closing.
        OnlineBonusController* bonus = OnlineBonusController::Instance();
        PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
        if (!bonus || !wallet) return;
        const int64_t amount = bonus->Collect(*wallet, wd::Time::realtimeSinceStartup(), 2, "online_reward_x2");
        if (amount && self) self->paid(amount);
    });
}
