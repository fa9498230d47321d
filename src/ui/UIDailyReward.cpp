/*
 * Runs the daily reward screen: seven day tiles, a Collect button and a doubled collect after an
 * advertisement. Nearly all decisions belong to `rules`: CheckDaily brings them up to date with
 * the clock, ShowDailyLoginReward paints tiles, buttons and note from them, and the two collect
 * methods ask them for an amount. An amount other than zero goes on to paid, which repaints the
 * screen, flies the coins and then leaves. The screen also offers itself through
 * Hook<IDailyReward>, so `rules.claimToday` answers both this screen and whoever asks the hook.
 */
#include "ui/UIDailyReward.h"

#include "common/Hook.h"
#include "core/GameFlowData.h"
#include "core/IServicesBridge.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

namespace {

constexpr wd::Vec2 kPanelSize{900, 500};
constexpr wd::Vec2 kTileSize{108, 150};

void tint(wd::Button* b, wd::Color bg, wd::Color text) {
    if (!b) return;
    if (auto* s = b->getComponent<wd::UISprite>()) s->color = bg;
    if (auto* l = b->getComponentInChildren<wd::Label>(true)) l->color = text;
}

} // namespace

void LoginItem::setItem(int64_t coin, int day, int today, bool taken) {
    // Today is tested before taken, so today's tile keeps its highlight whatever `taken` says.
    // With today = 2, days 0 and 1 come in as taken and look muted, day 2 reads "Today", and day 3
    // reads "Day 4", since days count from zero here and from one on screen.
    const wd::Theme& th = wd::Theme::current();
    const bool isToday = day == today;
    if (wd::Label* l = dayLabel.get()) l->setText(isToday ? "Today" : "Day " + std::to_string(day + 1));
    if (wd::Label* l = coinLabel.get()) l->setText("+" + std::to_string(coin));
    if (wd::UISprite* bg = background.get()) bg->color = isToday ? th.success : taken ? th.field.withAlpha(0.8f) : th.secondary;
    if (wd::Label* l = coinLabel.get()) l->color = taken && !isToday ? th.mutedText : th.text;
}

UIDailyReward* UIDailyReward::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    auto* ui = menu::newScreen<UIDailyReward>(parent, DailyRewardScreen::kPanel);
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, kPanelSize, "Daily reward", ScreenStack::GoBack);
    wd::Label* intro = wd::UIBuilder::label(frame.panel, "Intro", "Play every day: each day's gift is bigger, up to the seventh.",
                                            th.bodySize, th.mutedText);
    intro->transform().setLocalPosition({0, 150, 0});
    wd::Ref<UIDailyReward> self(ui);
    for (int i = 0; i < DailyReward::kDays; ++i) {
        LoginItem& item = ui->listLoginItem[size_t(i)];
        wd::Button* tile = wd::UIBuilder::button(frame.panel, "Day" + std::to_string(i + 1), "", kTileSize, false);
        // Tiles are 108 wide with a gap of 12, so they stand 120 apart around the middle one: i =
        // 0 is at -360, i = 3 at 0 and i = 6 at 360. The 3 assumes seven days.
        tile->transform().setLocalPosition({(float(i) - 3) * (kTileSize.x + 12), 30, 0});
        // Any tile collects today's gift, not the gift of its own day; the rules settle the
        // amount.
        tile->clicked.add([self] {
            if (self) self->CollectReward();
        });
        wd::Transform* t = &tile->transform();
        wd::Label* day = wd::UIBuilder::label(t, "DayLabel", "Day", th.smallSize);
        day->fontStyle = wd::FontStyle::Bold;
        day->transform().setLocalPosition({0, 48, 0});
        const int depth = wd::UIBuilder::depthAbove(t) + 1;
        wd::UIBuilder::shape(t, "Coin", wd::ShapeStyle::ellipse().withOutline(2, wd::Color::bytes(150, 96, 10)), {40, 40}, {0, 2},
                             wd::Color::bytes(255, 208, 64), depth);
        wd::Label* coins = wd::UIBuilder::label(t, "CoinLabel", "+0", th.bodySize);
        coins->fontStyle = wd::FontStyle::Bold;
        coins->transform().setLocalPosition({0, -46, 0});
        item.button.reset(tile);
        item.background.reset(tile->getComponent<wd::UISprite>());
        item.dayLabel.reset(day);
        item.coinLabel.reset(coins);
    }
    wd::Button* collect = wd::UIBuilder::button(frame.panel, "Collect", "Collect", {240, 60});
    collect->transform().setLocalPosition({-140, -130, 0});
    collect->clicked.add([self] {
        if (self) self->CollectReward();
    });
    wd::Button* twice = wd::UIBuilder::button(frame.panel, "CollectX2", "Watch ad: x2", {240, 60}, false);
    twice->transform().setLocalPosition({140, -130, 0});
    twice->clicked.add([self] {
        if (self) self->CollectX2Reward();
    });
    wd::Label* note = wd::UIBuilder::label(frame.panel, "Note", "", th.bodySize, th.mutedText);
    note->transform().setLocalPosition({0, -200, 0});
    ui->collectButton.reset(collect);
    ui->adCollectButton.reset(twice);
    ui->note.reset(note);
    ui->gameObject().setActive(true);
    return ui;
}

void UIDailyReward::awake() {
    GameUI::awake();
    // The check comes before the hook is set, so whoever finds this object through the hook reads
    // a claimToday that has been worked out.
    CheckDaily();
    Hook<IDailyReward>::set(this);
}

void UIDailyReward::onDestroy() { Hook<IDailyReward>::clear(this); }

void UIDailyReward::CheckDaily() {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance())
        rules.CheckDaily(*profile, GameClock::current().today());
    ShowDailyLoginReward();
}

void UIDailyReward::ShowDailyLoginReward() {
    const wd::Theme& th = wd::Theme::current();
    // Once the day is collected, today becomes -1, which matches no tile and also makes none count
    // as taken.
    const int today = rules.claimToday ? rules.checkOrder : -1;
    for (int day = 0; day < DailyReward::kDays; ++day)
        listLoginItem[size_t(day)].setItem(rules.listReward[size_t(day)], day, today, today >= 0 && day < today);
    for (wd::Button* b : {collectButton.get(), adCollectButton.get()})
        if (b) b->setInteractable(rules.claimToday);
    tint(collectButton.get(), rules.claimToday ? th.primary : th.secondary, rules.claimToday ? th.primaryText : th.mutedText);
    if (wd::Label* l = note.get())
        l->setText(rules.claimToday ? "Your gift today: [F5A623]" + std::to_string(rules.checkCoin) + " coins[-]"
                                    : "Collected today. Come back tomorrow for the next gift!");
}

void UIDailyReward::SShow() {
    // Repaints from the rules first, which also replaces the "+N coins" note that an earlier
    // payment left behind.
    ShowDailyLoginReward();
    GameUI::SShow();
    if (rules.claimToday) wd::KeyboardNavigation::focus(collectButton.get());
}

void UIDailyReward::paid(int64_t amount, const wd::Button* from) {
    // The repaint must come first, because it writes the note itself and would overwrite the sum
    // set below.
    ShowDailyLoginReward();
    if (wd::Label* l = note.get())
        l->setText("[32BB8F]+" + std::to_string(amount) + " coins![-] Come back tomorrow for the next gift.");
    wd::Ref<UIDailyReward> self(this);
    auto back = [self] {
        if (!self) return;
        // By the time the coins have landed the player may have left or opened another screen; the
        // name check keeps this from closing that one instead.
        if (ScreenStack* stack = ScreenStack::gInstance(); stack && stack->topName() == DailyRewardScreen::kPanel) stack->back();
    };
    UIButtonCoin* counter = UIButtonCoin::gInstance();
    // With a counter, the way back waits for the coins to finish flying; without one, or without a
    // button to fly from, it happens at once.
    if (counter && from) counter->PlayFlyCoinEfx(amount, from->transform().position(), back);
    else back();
}

void UIDailyReward::CollectReward() {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!profile) return;
    // A result of zero means nothing was paid, and the screen stays as it is.
    if (const int64_t amount = rules.Collect(*profile, GameClock::current().today(), 1, "daily_reward"))
        paid(amount, collectButton.get());
}

void UIDailyReward::CollectX2Reward() {
    auto* services = Hook<IServicesBridge>::get();
    if (!services || !rules.claimToday) return;
    // Paid when the advertisement ends, whether or not this screen is still there; the rules
    // themselves refuse a second payment for the day.
    wd::Ref<UIDailyReward> self(this);
    // The callback works on its own copy of the rules, taken when the advertisement starts, so it
    // can pay with the screen gone. It is mutable because Collect changes that copy.
    services->ShowRewarded("daily_reward_x2", [self, offer = rules]() mutable {
        if (GameFlowData* hub = GameFlowData::gInstance()) hub->UpdateAchievement(ACHIEVEMENT_ID::WATCHVIDEOSTIME, 1);
        PlayerPersistentData* profile = PlayerPersistentData::gInstance();
        if (!profile) return;
        const int64_t amount = offer.Collect(*profile, GameClock::current().today(), 2, "daily_reward_x2");
        if (!self) return;
        // The screen's own rules did not take part in the payment, so the outcome is copied back
        // before paid repaints; otherwise Collect would still look available.
        self->rules.claimToday = offer.claimToday;
        if (amount) self->paid(amount, self->adCollectButton.get());
    });
}

void UIDailyReward::HideDailyPanel() { ScreenStack::GoBack(); }
