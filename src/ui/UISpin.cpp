/*
 * Draws the prize wheel, runs its spins and pays out the result. The three ways to spin each ask
 * the SpinWheel model to start and, when it agrees, go through spinStarted. From then on update
 * steps the model each frame, turns the picture to the model's angle and gives the slot it stops
 * on to TakePrize, which opens the popup. Refresh works out the labels and buttons afresh from the
 * held spins, the clock, the running spin and the popup, so it must come after a change to these
 * and before focusAWayToSpin, which looks at which buttons can be pressed.
 */
#include "ui/UISpin.h"

#include "common/Hook.h"
#include "content/ContentPaths.h"
#include "core/GameFlowData.h"
#include "core/IServicesBridge.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/GameClock.h"
#include "progression/PlayerPersistentData.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr wd::Vec2 kPanelSize{900, 580};
constexpr float kRadius = 200;
// With the rim's radius of 214 the wheel takes x from -404 to 24, which leaves the right side of
// the panel (half width 450) to the buttons, 280 wide around x 230.
constexpr wd::Vec2 kWheelCentre{-190, -40};
const wd::Color kSlotColors[] = {wd::Color::bytes(245, 166, 35), wd::Color::bytes(58, 92, 150), wd::Color::bytes(50, 187, 143),
                                 wd::Color::bytes(120, 72, 160)};

// The first half of a shop identifier: amount -2 and item number 3 give "VEHICLE3". unownedOf and
// itemNameOf both build identifiers this way and must agree, or a won item's name is not found.
// The text a player reads comes from SlotText instead.
const char* kindName(int amount) {
    switch (amount) {
    case -1: return "DOLL";
    case -2: return "VEHICLE";
    case -3: return "PROP";
    case -4: return "KIT";
    default: return "";
    }
}

// Points into the hub's own pool, so nothing is copied. Null means no hub or an amount outside -1
// to -4, and callers take it as a pool without items.
const ItemPool* poolOf(int amount) {
    const GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return nullptr;
    switch (amount) {
    case -1: return &hub->dollPoolPrefab;
    case -2: return &hub->vehiclePoolPrefab;
    case -3: return &hub->propPoolPrefab;
    case -4: return &hub->kitPoolPrefab;
    default: return nullptr;
    }
}

// The shop's items of a slot's kind the player does not own yet (free ones are everybody's).
std::vector<std::string> unownedOf(int amount, const PlayerPersistentData& profile) {
    std::vector<std::string> out;
    if (const ItemPool* pool = poolOf(amount))
        for (const auto& item : *pool) {
            if (!item || item->price == 0) continue;
            const std::string id = kindName(amount) + std::to_string(item->id);
            if (!profile.hasShopItem(id, item->id)) out.push_back(id);
        }
    return out;
}

// The reverse of the identifiers made above: it rebuilds each item's identifier, kind by kind,
// until one matches. An unknown identifier comes back unchanged, so the popup still has a text to
// show.
std::string itemNameOf(const std::string& identifier) {
    for (int kind = -1; kind >= -4; --kind)
        if (const ItemPool* pool = poolOf(kind))
            for (const auto& item : *pool)
                if (item && kindName(kind) + std::to_string(item->id) == identifier) return item->itemName;
    return identifier;
}

std::shared_ptr<wd::AudioClip> clip(const char* name) {
    return wd::AudioClip::load(content::assetsDir() + "/sounds/" + name + ".ogg");
}

// A slice of the wheel between two angles in degrees: the centre, then eleven points along the
// arc. For a slot 45 degrees wide the points lie 4.5 degrees apart.
wd::ShapeStyle wedge(float from, float to) {
    std::vector<wd::Vec2> points{{0, 0}};
    constexpr int kSteps = 10;
    // The last step is included so that the arc ends exactly on `to`, where the next wedge begins.
    for (int i = 0; i <= kSteps; ++i) {
        const float a = glm::radians(from + (to - from) * float(i) / kSteps);
        points.emplace_back(kRadius * std::cos(a), kRadius * std::sin(a));
    }
    return wd::ShapeStyle::polygon(std::move(points));
}

} // namespace

std::string UISpin::SlotText(int amount) {
    switch (amount) {
    case 0: return "Again";
    case -1: return "Doll";
    case -2: return "Vehicle";
    case -3: return "Prop";
    case -4: return "Kit";
    default: return std::to_string(amount);
    }
}

UISpin* UISpin::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    auto* ui = menu::newScreen<UISpin>(parent, SpinScreen::kPanel);
    ui->transform().setLocalPosition({0, -30, 0});
    // The handlers below keep this reference and test it before use, since they can be called at
    // any later time.
    wd::Ref<UISpin> self(ui);
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, kPanelSize, "Spin wheel", [self] {
        if (self) self->ClickBack();
    });
    // The layers count up from base: rim 0, wedges 1, prize texts 3, lights 4, hub 5, pointer 6,
    // popup 20 and 21. A new part needs a place in this order to be seen.
    const int base = wd::UIBuilder::depthAbove(frame.panel) + 1;

    // The wheel: a rim, the slots as wedges with their prizes, a light on the rim for each.
    wd::UIBuilder::shape(frame.panel, "Rim", wd::ShapeStyle::ellipse().withOutline(4, wd::Color::bytes(255, 208, 64)),
                         {2 * kRadius + 28, 2 * kRadius + 28}, kWheelCentre, wd::Color::bytes(40, 30, 24), base);
    // Wedges, prize texts and lights are children of this object, so turning it carries them all.
    // The rim, hub and pointer hang on the panel and stay still.
    wd::GameObject* wheel = wd::GameObject::create("Wheel", frame.panel);
    wheel->transform().setLocalPosition({kWheelCentre.x, kWheelCentre.y, 0});
    ui->wheelObject.reset(wheel);
    const int slots = ui->wheel.slots();
    const float width = 360.0f / float(slots);
    for (int i = 0; i < slots; ++i) {
        // The centre comes from the model, so that the drawn wedge is the one the model finds
        // under the pointer. With eight slots a centre of 90 gives a wedge from 67.5 to 112.5
        // degrees.
        const float centre = ui->wheel.SlotAngle(i);
        wd::UIBuilder::shape(&wheel->transform(), "Slot" + std::to_string(i),
                             wedge(centre - width / 2, centre + width / 2).withOutline(2, wd::Color::bytes(28, 33, 46)),
                             {2 * kRadius, 2 * kRadius}, {0, 0}, kSlotColors[i % std::size(kSlotColors)], base + 1);
        const int amount = ui->wheel.prizeAmount[size_t(i)];
        wd::Label* text = wd::UIBuilder::label(&wheel->transform(), "Prize" + std::to_string(i), SlotText(amount),
                                               amount > 0 ? th.headingSize : th.bodySize);
        text->fontStyle = wd::FontStyle::Bold;
        text->effect = wd::TextEffect::Shadow;
        text->depth = base + 3;
        // The text sits 0.64 * 200 = 128 from the centre. The light sits at 207, halfway between
        // the wedges' edge at 200 and the rim's at 214.
        const float a = glm::radians(centre);
        text->transform().setLocalPosition({0.64f * kRadius * std::cos(a), 0.64f * kRadius * std::sin(a), 0});
        ui->prizeLabels.emplace_back(text);
        wd::UISprite* light = wd::UIBuilder::shape(&wheel->transform(), "Light" + std::to_string(i), wd::ShapeStyle::ellipse(),
                                                   {16, 16}, {(kRadius + 7) * std::cos(a), (kRadius + 7) * std::sin(a)},
                                                   wd::Color::bytes(255, 240, 200, 90), base + 4);
        ui->lights.emplace_back(light);
    }
    wd::UIBuilder::shape(frame.panel, "Hub", wd::ShapeStyle::ellipse().withOutline(3, wd::Color::bytes(150, 96, 10)), {56, 56},
                         kWheelCentre, wd::Color::bytes(255, 208, 64), base + 5);
    // The tip is at 200 + 14 - 22 = 192 above the wheel's centre, so it reaches 8 into the slot it
    // points at.
    wd::UIBuilder::shape(frame.panel, "Pointer",
                         wd::ShapeStyle::polygon({{-18, 14}, {18, 14}, {0, -22}}).withOutline(2, wd::Color::bytes(28, 33, 46)),
                         {36, 36}, {kWheelCentre.x, kWheelCentre.y + kRadius + 14}, th.danger, base + 6);

    // The ways to spin.
    const float x = 230;
    wd::Label* spins = wd::UIBuilder::label(frame.panel, "SpinsLeft", "Spins left: 0", th.headingSize);
    spins->fontStyle = wd::FontStyle::Bold;
    spins->transform().setLocalPosition({x, 170, 0});
    wd::Button* spin = wd::UIBuilder::button(frame.panel, "SpinButton", "Spin", {280, 60});
    spin->transform().setLocalPosition({x, 110, 0});
    spin->clicked.add([self] {
        if (self) self->SpinNormal();
    });
    wd::Label* ready = wd::UIBuilder::label(frame.panel, "FreeSpinReady", "Free Spin in:", th.bodySize, th.mutedText);
    ready->transform().setLocalPosition({x, 30, 0});
    wd::Label* time = wd::UIBuilder::label(frame.panel, "FreeSpinTime", "00:00", th.titleSize);
    time->fontStyle = wd::FontStyle::Bold;
    time->transform().setLocalPosition({x, -12, 0});
    wd::Button* free = wd::UIBuilder::button(frame.panel, "FreeSpin", "Free spin", {280, 56}, false);
    free->transform().setLocalPosition({x, -70, 0});
    free->clicked.add([self] {
        if (self) self->FreeSpinNow();
    });
    wd::Button* ad = wd::UIBuilder::button(frame.panel, "AdSpin", "Watch ad: spin", {280, 56}, false);
    ad->transform().setLocalPosition({x, -150, 0});
    ad->clicked.add([self] {
        if (self) self->WatchVideoFreeSpin();
    });
    ui->spinsLabel.reset(spins);
    ui->readyLabel.reset(ready);
    ui->timeLabel.reset(time);
    ui->spinButton.reset(spin);
    ui->freeButton.reset(free);
    ui->adButton.reset(ad);

    // The prize, over the screen until OK.
    wd::GameObject* popup = wd::GameObject::create("PrizePopup", frame.panel);
    wd::UISprite* shade = wd::UIBuilder::panel(&popup->transform(), "Shade", kPanelSize);
    shade->color = th.overlay;
    // Takes the clicks over the whole panel, so that the buttons under the popup are not pressed
    // through it.
    shade->raycastTarget = true;
    shade->depth = base + 20;
    // Beside the shade, not in it, so that it is not faded with it.
    wd::UISprite* card = wd::UIBuilder::panel(&popup->transform(), "Card", {440, 260});
    card->color = th.panel.withAlpha(1);
    card->depth = base + 21;
    wd::Label* title = wd::UIBuilder::label(&card->transform(), "PrizeTitle", "You won!", th.titleSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->effect = wd::TextEffect::Shadow;
    title->transform().setLocalPosition({0, 75, 0});
    wd::Label* prize = wd::UIBuilder::label(&card->transform(), "PrizeLabel", "", th.headingSize);
    prize->transform().setLocalPosition({0, 10, 0});
    wd::Button* ok = wd::UIBuilder::button(&card->transform(), "PrizeOk", "OK", {180, 56});
    ok->transform().setLocalPosition({0, -75, 0});
    ok->clicked.add([self] {
        if (self) self->HidePanelPrize();
    });
    popup->setActive(false);
    ui->prizePopup.reset(popup);
    ui->prizeTitle.reset(title);
    ui->prizeLabel.reset(prize);

    ui->audio.reset(ui->gameObject().addComponent<wd::AudioSource>());
    ui->tickClip = clip("wheel_tick");
    ui->prizeClip = clip("coin");
    ui->gameObject().setActive(true);
    return ui;
}

void UISpin::SShow() {
    for (auto& light : lights)
        if (light) light->color = wd::Color::bytes(255, 240, 200, 90);
    // Zero is already past, so the next update refreshes at once instead of waiting for a time set
    // at an earlier showing.
    nextCountdownAt_ = 0;
    // Sets which buttons can be pressed, which the choice of focus at the end relies on.
    Refresh();
    GameUI::SShow();
    focusAWayToSpin();
}

// If none of the three can be pressed, the focus stays where it is.
void UISpin::focusAWayToSpin() {
    // The free spin when it is due, else a held one, else the advertisement.
    for (wd::Button* b : {freeButton.get(), spinButton.get(), adButton.get()})
        if (b && b->interactable()) {
            wd::KeyboardNavigation::focus(b);
            return;
        }
}

void UISpin::Refresh() {
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const int held = profile ? profile->Spin() : 0;
    if (wd::Label* l = spinsLabel.get()) l->setText("Spins left: " + std::to_string(held));
    // An open prize popup counts as busy just like a turning wheel, so no new spin can be asked
    // for from the buttons until the prize is closed.
    const bool idle = !wheel.spinning && !(prizePopup && prizePopup->activeSelf());
    if (wd::Button* b = spinButton.get()) b->setInteractable(idle && held > 0);
    if (wd::Button* b = adButton.get()) b->setInteractable(idle);
    const int left = wheel.FreeSpinSecondsLeft(GameClock::current().secondsNow());
    if (left > 0) {
        char mmss[16];
        // 125 seconds show as 02:05. Minutes do not roll over into hours, so 3600 seconds show as
        // 60:00.
        std::snprintf(mmss, sizeof mmss, "%02d:%02d", left / 60, left % 60);
        if (wd::Label* l = readyLabel.get()) l->setText("Free Spin in:");
        if (wd::Label* l = timeLabel.get()) l->setText(mmss);
    } else {
        if (wd::Label* l = readyLabel.get()) l->setText("[32BB8F]Free Spin is READY![-]");
        if (wd::Label* l = timeLabel.get()) l->setText("Now");
    }
    if (wd::Button* b = freeButton.get()) b->setInteractable(idle && left == 0);
}

// A hidden screen does not step its wheel: a spin under way stands still until the screen is shown
// again.
void UISpin::update() {
    if (!IsShow) return;
    if (wheel.spinning) {
        // Unscaled time keeps the wheel turning at its own pace even if the game's time is slowed
        // or stopped.
        const bool stopped = wheel.Step(wd::Time::unscaledDeltaTime());
        showAngle();
        // A tick belongs to a change of slot, not to a frame. If one frame passes several slots,
        // they share a single tick.
        if (const int under = wheel.SlotUnderPointer(); under != tickedSlot_) {
            tickedSlot_ = under;
            if (audio && tickClip && PlayerPersistentData::soundOn()) audio->playOneShot(tickClip, 0.7f);
        }
        // Comes after showAngle, so the wheel already stands at its final angle when the popup
        // opens.
        if (stopped) TakePrize(wheel.slot);
    }
    // The free-spin clock, ten times a second.
    if (const double now = wd::Time::realtimeSinceStartup(); now >= nextCountdownAt_) {
        nextCountdownAt_ = now + 0.1;
        Refresh();
    }
}

void UISpin::showAngle() {
    // The wheel turns first. Done the other way round, this turn would tilt the texts that were
    // just set upright.
    if (wd::GameObject* w = wheelObject.get()) w->transform().setLocalAngleZ(wheel.angle);
    // The prizes go round with the wheel but stay upright, to be read while it turns.
    for (auto& label : prizeLabels)
        if (label) label->transform().setAngleZ(0);
}

// The common beginning of a spin, called once the model has agreed to it: the last winner's light
// goes back to dim and the buttons are locked.
void UISpin::spinStarted() {
    for (auto& light : lights)
        if (light) light->color = wd::Color::bytes(255, 240, 200, 90);
    // Starting from the slot already under the pointer keeps the first frame from ticking before a
    // slot has passed.
    tickedSlot_ = wheel.SlotUnderPointer();
    Refresh();
}

void UISpin::SpinNormal() {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // The model decides whether the spin may start. When it says no, the screen stays as it was.
    if (profile && wheel.SpinNormal(*profile)) spinStarted();
}

void UISpin::FreeSpinNow() {
    // The same clock as the countdown in Refresh, so the label and the spin agree on when it is
    // due.
    if (wheel.FreeSpinNow(GameClock::current().secondsNow())) spinStarted();
}

void UISpin::WatchVideoFreeSpin() {
    auto* services = Hook<IServicesBridge>::get();
    if (!services || wheel.spinning) return;
    wd::Ref<UISpin> self(this);
    // The callback may come much later, when the screen is closed or gone, so it looks everything
    // up again rather than using what was true at the click.
    services->ShowRewarded("spin", [self] {
        // Counted before the spin is tried, so the video counts whichever way its spin is given.
        if (GameFlowData* hub = GameFlowData::gInstance()) hub->UpdateAchievement(ACHIEVEMENT_ID::WATCHVIDEOSTIME, 1);
        // StartSpin stands last so that a wheel on a hidden screen is never set going; the spin is
        // then added to the held ones.
        if (self && self->IsShow && self->wheel.StartSpin()) {
            self->spinStarted();
            return;
        }
        // Watched with the wheel gone or busy: the spin is kept for later.
        if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) profile->setSpin(profile->Spin() + 1);
    });
}

// Pays for the slot and shows the result. Without a profile, or with a slot outside the wheel, it
// leaves before paying or opening the popup.
void UISpin::TakePrize(int slot) {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!profile || slot < 0 || slot >= wheel.slots()) return;
    // Light i belongs to slot i, because build adds them in the same order.
    for (size_t i = 0; i < lights.size(); ++i)
        if (lights[i]) lights[i]->color = int(i) == slot ? wd::Color::bytes(255, 248, 150) : wd::Color::bytes(255, 240, 200, 60);
    const int amount = wheel.prizeAmount[size_t(slot)];
    // A negative amount stands for a kind of item, so the model is given the unowned ones to pick
    // from. For coins and for 0 the list is empty.
    const SpinWheel::Prize prize =
        wheel.TakePrize(*profile, slot, amount < 0 ? unownedOf(amount, *profile) : std::vector<std::string>{});
    // An item comes before coins: 500 coins without an item read "+500 coins". An empty text means
    // nothing was won, and the title, the message and the sound below all go by that.
    if (!prize.item.empty()) lastPrize = itemNameOf(prize.item);
    else if (prize.coins > 0) lastPrize = "[F5A623]+" + std::to_string(prize.coins) + " coins[-]";
    else lastPrize = "";
    if (wd::Label* l = prizeTitle.get()) l->setText(lastPrize.empty() ? "So close!" : "You won!");
    if (wd::Label* l = prizeLabel.get()) l->setText(lastPrize.empty() ? "Nothing this time. Spin again!" : lastPrize);
    if (!lastPrize.empty() && audio && prizeClip && PlayerPersistentData::soundOn()) audio->playOneShot(prizeClip);
    if (wd::GameObject* popup = prizePopup.get()) {
        popup->setActive(true);
        // OK is the popup's only button, so the keys or a controller can close it straight away.
        if (auto* ok = popup->getComponentInChildren<wd::Button>()) wd::KeyboardNavigation::focus(ok);
    }
    // Runs with the popup already open, so that the buttons behind it are switched off.
    Refresh();
}

// The order matters: the popup closes first so that Refresh sees the screen as idle and switches
// the buttons on, and only then is there one to focus.
void UISpin::HidePanelPrize() {
    if (wd::GameObject* popup = prizePopup.get()) popup->setActive(false);
    Refresh();
    focusAWayToSpin();
}

void UISpin::ClickBack() {
    // The prize is paid when the wheel stops: leaving while it turns would lose the sight of it.
    if (wheel.spinning) return;
    // Closed here as well, so that the screen does not come back later with an old prize over it.
    HidePanelPrize();
    ScreenStack::GoBack();
}

bool SpinScreen::back(GameUI& panel) {
    // The cast is unchecked: the panel passed in must be the UISpin built under kPanel.
    auto& spin = static_cast<UISpin&>(panel);
    if (spin.wheel.spinning) return true;
    if (spin.prizePopup && spin.prizePopup->activeSelf()) {
        spin.HidePanelPrize();
        return true;
    }
    // Nothing here needed the press, so false leaves the going back to the caller.
    return false;
}
