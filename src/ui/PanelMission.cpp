/*
 * Builds a card at the left edge of the screen, fills it from an unlock mission and slides it in
 * and, after a pause, out again. create lays out the widgets and leaves the plate inactive, while
 * start and onDestroy register and withdraw the component as the IPanelMission hook. ShowMission
 * writes the texts, restarts the slide and hands over to a routine that hides the card. The handle
 * in pendingHide_ ties these together: whoever starts a new wait stops the old one first.
 */
#include "ui/PanelMission.h"

#include "common/Hook.h"
#include "core/GameFlowData.h"
#include "core/UnlockMission.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"

namespace {
constexpr float kShownX = 0, kHiddenX = -680; // the plate slides in from the left edge
constexpr float kSlide = 0.35f;               // seconds of a slide
} // namespace

// The component sits on the holder and only the child plate_ is switched off, so hiding the card
// does not deactivate the object that carries the component and its routine.
PanelMission* PanelMission::create(wd::Transform* uiRoot) {
    const wd::Theme& theme = wd::Theme::current();
    wd::GameObject* holder = wd::GameObject::create("MissionAnchor", uiRoot);
    auto* anchor = holder->addComponent<wd::UIAnchor>();
    anchor->side = wd::UIAnchor::Side::Left;
    anchor->offset = {310, 130};
    auto* self = holder->addComponent<PanelMission>();
    // A light card: the mission's dark and green texts read on it.
    wd::UISprite* card = wd::UIBuilder::panel(&holder->transform(), "MissionPanel", {560, 120});
    card->color = wd::Color::bytes(246, 244, 236, 240);
    self->plate_ = &card->gameObject();
    wd::Transform* c = &card->transform();
    wd::Label* title = wd::UIBuilder::label(c, "MissionTitle", "Mission", theme.smallSize, theme.bonusText);
    title->transform().setLocalPosition({0, 38, 0});
    self->lbDescription = wd::UIBuilder::label(c, "MissionDescription", "", theme.smallSize, theme.darkText);
    self->lbReward = wd::UIBuilder::label(c, "MissionReward", "", theme.smallSize, theme.darkText);
    self->lbReward->transform().setLocalPosition({0, -34, 0});
    wd::UISprite* tickMark = wd::UIBuilder::panel(c, "MissionTick", {30, 30});
    tickMark->color = theme.success;
    tickMark->transform().setLocalPosition({250, 38, 0});
    self->tick.reset(&tickMark->gameObject());
    self->plate_->setActive(false);
    return self;
}

void PanelMission::start() { Hook<IPanelMission>::set(this); }

void PanelMission::onDestroy() { Hook<IPanelMission>::clear(this); }

std::string PanelMission::rewardText(const UnlockMission& m) {
    std::string text = GameFlowData::Text("rewardtext") + ":";
    const GameFlowData* hub = GameFlowData::gInstance();
    // Appends the name of each entry whose id matches, with no space before it; an id that is not
    // in the pool leaves just the prefix.
    auto names = [&](const ItemPool& pool) {
        for (const auto& item : pool)
            if (item && item->id == m.unlockSID) text += item->itemName;
    };
    switch (m.unlockType) {
    case SHOP_TYPE::DOLL:
        if (hub) names(hub->dollPoolPrefab);
        break;
    case SHOP_TYPE::VEHICLE:
        if (hub) names(hub->vehiclePoolPrefab);
        break;
    case SHOP_TYPE::KIT:
        if (hub) names(hub->kitPoolPrefab);
        break;
    case SHOP_TYPE::PROP:
        if (hub) names(hub->propPoolPrefab);
        break;
    case SHOP_TYPE::LEVEL:
        if (hub)
            for (const auto& level : hub->levelList)
                if (level && level->levelID == m.unlockSID) text += " " + level->levelName;
        break;
    // Here unlockSID is an amount and not an id: 500 is written as the number itself, followed by
    // the coin word.
    default: text += std::to_string(m.unlockSID) + " " + GameFlowData::Text("coinamount"); break;
    }
    return text;
}

void PanelMission::ShowMission(const UnlockMission& mission) {
    // Returns before anything is touched, so a card already on screen keeps its text and its
    // pending hide.
    if (mission.missionType == MissionType::None) return;
    const bool done = mission.doneMission();
    lbDescription->setText(mission.ToString());
    lbReward->setText(rewardText(mission));
    lbReward->color = done ? wd::Color::bytes(50, 187, 143) : wd::Color::bytes(50, 50, 50);
    if (tick) tick->setActive(done);
    // An earlier hide left running would slide the new card out too soon.
    if (pendingHide_) stopRoutine(pendingHide_);
    pendingHide_ = 0;
    plate_->setActive(true);
    // The position is set outright, so a card that is still visible jumps back to the left and
    // slides in again.
    plate_->transform().setLocalPosition({kHiddenX, 0, 0});
    wd::TweenPosition::begin(plate_, kSlide, {kShownX, 0, 0});
    TweenBack();
}

void PanelMission::TweenBack() {
    if (pendingHide_) stopRoutine(pendingHide_);
    pendingHide_ = startRoutine(hideLater());
}

// The wait starts together with the slide in, so 0.35 + 2.5 = 2.85 s leaves the card at rest for
// 2.5 s. The plate goes inactive only after the slide out, about 3.2 s after the start.
wd::Routine PanelMission::hideLater() {
    // One routine from the slide in to the slide out, so a new mission shown meanwhile cancels all of it.
    co_await wd::realSeconds(kSlide + 2.5);
    wd::TweenPosition::begin(plate_, kSlide, {kHiddenX, 0, 0});
    co_await wd::realSeconds(kSlide);
    pendingHide_ = 0;
    plate_->setActive(false);
}
