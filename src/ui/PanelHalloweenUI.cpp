/*
 * Shows the seasonal event: its day, experience bar, five prizes and today's missions. build
 * creates the parts without content, and Show fills them from HalloweenMissionController, on
 * opening and again when the day changes. Changes in experience come in through the controller's
 * event to ApplyExp, which sets the targets and the prizes' state; update then eases the bar and
 * the number towards those targets. Mission rows redraw themselves when their own mission reports
 * progress. With no controller or no running event, the panel falls back to a note and hides the
 * event's parts.
 */
#include "ui/PanelHalloweenUI.h"

#include "core/GameFlowData.h"
#include "dialogs/MessageBoxConfig.h"
#include "dialogs/MessageBoxManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/HalloweenMissionController.h"
#include "shop/ItemPictures.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

#include <algorithm>
#include <cmath>

namespace {

// The left end of the bar, measured from the panel's centre; -kBarLeft is the right end, and the
// texts and rows line up with both.
constexpr float kBarLeft = -PanelHalloweenUI::maxWidthProgressBar / 2;
constexpr float kBarY = 142;
constexpr float kTileHalfWidth = 80;
constexpr float kTileReach = 432; // the end tiles stay inside the panel
constexpr int kRows = 5;

float smoothStep(float t) { return t * t * (3 - 2 * t); }

// Cuts the fraction instead of rounding, so 99.9 reads "99" and not a milestone of 100 that is
// still out of reach.
std::string whole(float v) { return std::to_string(int64_t(std::trunc(v))); }

// The catalogue's item an identifier names ("DOLL2": the Pumpkin Doll) and its kind, or null.
const ItemTemplate* itemOf(const std::string& key, SHOP_TYPE& kind) {
    GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return nullptr;
    const struct {
        const char* prefix;
        SHOP_TYPE kind;
        const ItemPool* pool;
    } kinds[] = {{"DOLL", SHOP_TYPE::DOLL, &hub->dollPoolPrefab},
                 {"VEHICLE", SHOP_TYPE::VEHICLE, &hub->vehiclePoolPrefab},
                 {"KIT", SHOP_TYPE::KIT, &hub->kitPoolPrefab},
                 {"PROP", SHOP_TYPE::PROP, &hub->propPoolPrefab}};
    for (const auto& k : kinds) {
        const std::string prefix = k.prefix;
        // Searching backwards from position 0 can match at the start only, so this asks whether
        // the key begins with the prefix.
        if (key.rfind(prefix, 0) != 0) continue;
        // For "DOLL2" the text after the prefix is "2", so the third item of the doll pool is
        // meant. A negative number turns into a huge size_t and fails the size test below.
        const size_t id = size_t(std::atoi(key.c_str() + prefix.size()));
        kind = k.kind;
        return id < k.pool->size() ? (*k.pool)[id].get() : nullptr;
    }
    return nullptr;
}

} // namespace

// Moves the subscription from the old mission to the next one, so the row redraws for the mission
// it shows and no other. A null mission hides the row.
void HalloweenMissionUI::SetMission(std::shared_ptr<HalloweenMission> next) {
    if (mission && subscription_) mission->OnProgressChange.remove(subscription_);
    // Cleared even when no mission follows, so the old handle is not used on a later one.
    subscription_ = 0;
    mission = std::move(next);
    if (mission) subscription_ = mission->OnProgressChange.add([this] { Refresh(); });
    gameObject().setActive(mission != nullptr);
    Refresh();
}

// A row has three looks: unfinished shows neither mark, completed shows the collect button, and
// collected shows the tick with muted text.
void HalloweenMissionUI::Refresh() {
    if (!mission) return;
    const wd::Theme& th = wd::Theme::current();
    const bool collected = mission->IsCollected();
    if (wd::Label* l = description.get()) {
        l->setText(mission->ToString());
        l->color = collected ? th.mutedText : th.text;
    }
    if (wd::Label* t = tick.get()) t->gameObject().setActive(collected);
    if (wd::Button* b = collect.get()) b->gameObject().setActive(mission->IsCompleted() && !collected);
}

void HalloweenMissionUI::ClickCollect() {
    HalloweenMissionController* controller = HalloweenMissionController::gInstance();
    if (mission && controller) controller->CollectMission(*mission);
    // The row is redrawn here whatever the controller did with the request, so the button goes if
    // the mission now counts as collected.
    Refresh();
}

// Redraws the tile for the given state. index must be a valid place in the event's prizeKeys and
// mileStones; build gives out 0 to 4.
void HalloweenMissionPrizeUI::SetReward(bool reached) {
    canReward = reached;
    const wd::Theme& th = wd::Theme::current();
    HalloweenMissionController* controller = HalloweenMissionController::gInstance();
    const bool collected = controller && controller->PrizeCollected(index);
    const SeasonalEvent* event = controller ? controller->currentEvent() : nullptr;
    SHOP_TYPE kind = SHOP_TYPE::DOLL;
    const ItemTemplate* item = event ? itemOf(event->prizeKeys[size_t(index)], kind) : nullptr;
    // A key that names no item of the catalogue is shown as it is; without an event the name is
    // empty.
    if (wd::Label* n = itemName.get()) n->setText(item ? item->itemName : event ? event->prizeKeys[size_t(index)] : "");
    // Skips the work when this item's picture is already up, since SetReward runs on each change
    // of experience. shownPicture is set only once an image was there, so a missing one is asked
    // for again on the next call.
    if (wd::UISprite* p = picture.get(); p && item && shownPicture != item) {
        // Drawn from the item itself, once per process (ItemPictures keeps it).
        if (auto image = ItemPictures::get(kind, *item)) {
            p->setImage(image, false);
            p->color = wd::Color::white();
            shownPicture = item;
        }
    }
    if (wd::Label* s = state.get()) {
        // The label and the collect button sit at the same spot, so the label gives way exactly
        // when the button shows: reached but not yet collected. Before that it names the goal,
        // such as "250 EXP".
        s->gameObject().setActive(collected || !reached);
        s->setText(collected ? "Collected" : event ? whole(event->mileStones[size_t(index)]) + " EXP" : "");
        s->color = collected ? th.success : th.mutedText;
    }
    if (wd::Button* b = collect.get()) b->gameObject().setActive(reached && !collected);
    // The badge stays lit after collecting, since it follows the milestone and not the prize.
    if (wd::UISprite* badge = this->badge.get()) badge->color = reached ? th.primary : th.track;
}

void HalloweenMissionPrizeUI::ClickCollect() {
    HalloweenMissionController* controller = HalloweenMissionController::gInstance();
    // CollectPrize has the last word: when it returns false, neither the message nor the redraw
    // follows.
    if (!canReward || !controller || !controller->CollectPrize(index)) return;
    if (MessageBoxManager* m = MessageBoxManager::Instance())
        m->ShowMessage(MessageBoxConfig().SetText("Collected!").SetOkButtonNormal(true));
    // The milestone is still reached, but the prize now counts as collected, so the button makes
    // way for the "Collected" label.
    SetReward(canReward);
}

void PanelHalloweenUI::SShow() {
    // The content is filled in before the base class shows the panel.
    Show();
    GameUI::SShow();
}

// Refills the whole panel from the controller's present state. It can run many times, since update
// calls it when the day changes.
void PanelHalloweenUI::Show() {
    HalloweenMissionController* controller = HalloweenMissionController::gInstance();
    const SeasonalEvent* event = controller ? controller->currentEvent() : nullptr;
    // Subscribes on the first Show that finds a controller; the stored handle keeps later calls
    // from adding a second listener.
    if (!expSubscription_ && controller) expSubscription_ = controller->OnExpChange.add([this](float total) { ApplyExp(total); });
    if (wd::Label* n = closedNote.get()) n->gameObject().setActive(!event);
    if (wd::Label* t = title.get()) t->setText(event ? event->name : "Seasonal event");
    // Remembered so that update can notice a new day; -1 stands for no controller.
    shownDay = controller ? controller->currentDay() : -1;
    // currentDay counts from 0, so day 0 of 7 reads "Day 1 of 7". An event can only come from a
    // controller, so testing the event covers both.
    if (wd::Label* d = dayLabel.get())
        d->setText(event ? "Day " + std::to_string(controller->currentDay() + 1) + " of " + std::to_string(event->days.size())
                         : "");
    // An empty list for when there is no controller, so that the loop below hides the rows without
    // a case of its own.
    static const std::vector<std::shared_ptr<HalloweenMission>> none;
    const auto& today = controller ? controller->todayMission() : none;
    // Rows past the end of today's list get null and hide: with three missions, rows 3 and 4
    // disappear. Missions beyond the last row are not shown.
    for (size_t i = 0; i < rows.size(); ++i)
        if (HalloweenMissionUI* row = rows[i].get()) row->SetMission(i < today.size() ? today[i] : nullptr);
    for (auto& m : markers)
        if (m) m->gameObject().setActive(event != nullptr);
    for (auto& p : prizes)
        if (p) p->gameObject().setActive(event != nullptr);
    if (bar) bar->gameObject().setActive(event != nullptr);
    // Must come before the lines below, which read the targetFill and targetExp it sets.
    ApplyExp(controller ? controller->TotalExp() : 0);
    // Jumps straight to the target, as does shownExp, so the panel opens on the current values and
    // only later gains are animated.
    if (wd::UISprite* b = bar.get()) b->setWidth(std::min(targetFill, 1.0f) * maxWidthProgressBar);
    shownExp = targetExp;
    if (wd::Label* l = expLabel.get()) l->setText(event ? "EXP " + whole(targetExp) : "");
    // Far enough in the past to get through the one-second gate in RefreshCountdown, so the text
    // is written at once.
    lastCountdown = -1e9;
    RefreshCountdown();
}

// Sets the targets for update to ease towards and switches markers and prizes at once, without
// waiting for the bar. Without an event only targetExp changes.
void PanelHalloweenUI::ApplyExp(float total) {
    HalloweenMissionController* controller = HalloweenMissionController::gInstance();
    const SeasonalEvent* event = controller ? controller->currentEvent() : nullptr;
    targetExp = total;
    if (!event) return;
    targetFill = HalloweenMissionController::ExpFill(total, event->mileStones);
    const wd::Theme& th = wd::Theme::current();
    for (int i = 0; i < 5; ++i) {
        // The first prize counts as reached whatever its milestone says; the others need the total
        // to equal or pass theirs, so 100 is enough for a milestone of 100.
        const bool reached = i == 0 || total >= event->mileStones[size_t(i)];
        if (wd::UISprite* m = markers[size_t(i)].get()) m->color = reached ? th.primary : th.track;
        if (HalloweenMissionPrizeUI* p = prizes[size_t(i)].get()) p->SetReward(reached);
    }
}

// Called on each update but rewrites the text at most once a second. The time left runs to the end
// of the UTC day, not of the player's local one.
void PanelHalloweenUI::RefreshCountdown() {
    const double now = wd::Time::unscaledTime();
    if (now - lastCountdown < 1.0) return;
    lastCountdown = now;
    if (wd::Label* c = countdownLabel.get())
        c->setText("New missions in " +
                   HalloweenMissionController::FormatCountdown(
                       HalloweenMissionController::SecondsLeftInUtcDay(HalloweenMissionController::utcNow())));
}

void PanelHalloweenUI::update() {
    if (!IsShow) return;
    // Show stores the new day in shownDay, so a change of day refills the panel once and not on
    // each update.
    if (HalloweenMissionController* c = HalloweenMissionController::gInstance(); c && c->currentDay() != shownDay) Show();
    if (wd::UISprite* b = bar.get()) {
        const float target = std::clamp(targetFill, 0.0f, 1.0f) * maxWidthProgressBar;
        // Closes 2.8 percent of the remaining gap per update: from 0 towards 100 the width goes to
        // 2.8, then to about 5.5. The step does not depend on the frame time, so the bar moves
        // faster at a higher frame rate.
        b->setWidth(std::clamp(b->width() + (target - b->width()) * smoothStep(0.1f), 0.0f, maxWidthProgressBar));
    }
    if (wd::Label* l = expLabel.get();
        l && HalloweenMissionController::gInstance() && HalloweenMissionController::gInstance()->currentEvent()) {
        shownExp += (targetExp - shownExp) * smoothStep(0.16f);
        // Easing alone would creep up on the target without a clear end, so the last 10 points are
        // skipped and the exact total is shown.
        if (std::abs(targetExp - shownExp) < 10) shownExp = targetExp;
        l->setText("EXP " + whole(shownExp));
    }
    RefreshCountdown();
}

void PanelHalloweenUI::onDestroy() {
    // The listener holds a bare pointer to this panel, so it must go before the panel does. If the
    // controller is already gone there is nothing to remove it from.
    if (HalloweenMissionController* c = HalloweenMissionController::gInstance(); c && expSubscription_)
        c->OnExpChange.remove(expSubscription_);
}

// Creates the parts with empty texts and no missions; they mean nothing until Show has run.
PanelHalloweenUI* PanelHalloweenUI::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    PanelHalloweenUI* ui = menu::newScreen<PanelHalloweenUI>(parent, SeasonalEventScreen::kPanel);
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {1060, 580}, "Seasonal event", ScreenStack::GoBack);
    ui->title.reset(frame.title);

    ui->dayLabel.reset(wd::UIBuilder::label(frame.panel, "Day", "", th.bodySize, th.primary));
    ui->dayLabel->alignment = wd::TextAlign::Left;
    // With the pivot on the left edge the text starts at its position, in line with the left end
    // of the bar; expLabel does the same on the right.
    ui->dayLabel->pivot = {0, 0.5f};
    ui->dayLabel->transform().setLocalPosition({kBarLeft, 196, 0});
    ui->countdownLabel.reset(wd::UIBuilder::label(frame.panel, "Countdown", "", th.bodySize, th.mutedText));
    ui->countdownLabel->transform().setLocalPosition({0, 196, 0});
    ui->expLabel.reset(wd::UIBuilder::label(frame.panel, "Exp", "", th.headingSize));
    ui->expLabel->fontStyle = wd::FontStyle::Bold;
    ui->expLabel->alignment = wd::TextAlign::Right;
    ui->expLabel->pivot = {1, 0.5f};
    ui->expLabel->transform().setLocalPosition({-kBarLeft, 196, 0});

    wd::UISprite* track = wd::UIBuilder::shape(frame.panel, "BarTrack", wd::ShapeStyle::capsule(), {maxWidthProgressBar, 20},
                                               {0, kBarY}, th.track, wd::UIBuilder::depthAbove(frame.panel));
    wd::UISprite* fill = wd::UIBuilder::shape(frame.panel, "Bar", wd::ShapeStyle::capsule(), {0, 20}, {kBarLeft, kBarY},
                                              th.primary, track->depth + 1);
    // Pinned at the left edge, so that setWidth makes the bar grow to the right and not from its
    // middle.
    fill->pivot = {0, 0.5f};
    ui->bar.reset(fill);
    for (int i = 0; i < 5; ++i) {
        // Markers stand at quarters of the bar: 0 at the left end, 2 in the middle and 4 at the
        // right end.
        const float x = kBarLeft + maxWidthProgressBar * 0.25f * float(i);
        wd::UISprite* marker = wd::UIBuilder::shape(frame.panel, "Marker" + std::to_string(i), wd::ShapeStyle::ellipse(),
                                                    {34, 34}, {x, kBarY}, th.track, track->depth + 2);
        ui->markers[size_t(i)].reset(marker);

        wd::UISprite* tile = wd::UIBuilder::panel(frame.panel, "Prize" + std::to_string(i), {kTileHalfWidth * 2, 148});
        tile->color = th.field.withAlpha(0.8f);
        // An end tile is held at 432 and reaches 432 + 80 = 512, inside the panel's half width of
        // 530, so it may stand a little off its marker.
        tile->transform().setLocalPosition({std::clamp(x, -kTileReach, kTileReach), 44, 0});
        auto* prize = tile->gameObject().addComponent<HalloweenMissionPrizeUI>();
        prize->index = i;
        prize->badge.reset(wd::UIBuilder::shape(&tile->transform(), "Badge", wd::ShapeStyle::roundedRect(6),
                                                {kTileHalfWidth * 2 - 26, 6}, {0, 66}, th.track,
                                                wd::UIBuilder::depthAbove(&tile->transform())));
        prize->itemName.reset(wd::UIBuilder::label(&tile->transform(), "Item", "", th.smallSize + 1));
        prize->itemName->fontStyle = wd::FontStyle::Bold;
        prize->itemName->transform().setLocalPosition({0, 46, 0});
        // Fully transparent until SetReward has an image to show, so that no blank white box
        // appears.
        prize->picture.reset(wd::UIBuilder::shape(&tile->transform(), "Picture", wd::ShapeStyle::rect(), {100, 60}, {0, 4},
                                                  wd::Color(1, 1, 1, 0), wd::UIBuilder::depthAbove(&tile->transform()) + 1));
        prize->state.reset(wd::UIBuilder::label(&tile->transform(), "State", "", th.smallSize, th.mutedText));
        prize->state->transform().setLocalPosition({0, -50, 0});
        wd::Button* collect = wd::UIBuilder::button(&tile->transform(), "PrizeCollect" + std::to_string(i), "Collect", {132, 36});
        collect->transform().setLocalPosition({0, -50, 0});
        collect->clicked.add([prize] { prize->ClickCollect(); });
        prize->collect.reset(collect);
        ui->prizes[size_t(i)].reset(prize);
    }

    for (int i = 0; i < kRows; ++i) {
        wd::UISprite* rowPanel = wd::UIBuilder::panel(frame.panel, "Mission" + std::to_string(i), {maxWidthProgressBar, 44});
        rowPanel->color = th.field.withAlpha(0.7f);
        // A step of 50 with rows 44 high leaves gaps of 6; the fifth row is centred at -254 and
        // ends at -276, above the panel's lower edge at -290.
        rowPanel->transform().setLocalPosition({0, -54 - 50 * float(i), 0});
        auto* row = rowPanel->gameObject().addComponent<HalloweenMissionUI>();
        wd::Label* text = wd::UIBuilder::label(&rowPanel->transform(), "Text", "", th.bodySize);
        text->alignment = wd::TextAlign::Left;
        text->pivot = {0, 0.5f};
        text->transform().setLocalPosition({kBarLeft + 20, 0, 0});
        row->description.reset(text);
        wd::Label* tick = wd::UIBuilder::label(&rowPanel->transform(), "Tick", "Done", th.bodySize, th.success);
        tick->fontStyle = wd::FontStyle::Bold;
        tick->alignment = wd::TextAlign::Right;
        tick->pivot = {1, 0.5f};
        tick->transform().setLocalPosition({-kBarLeft - 24, 0, 0});
        row->tick.reset(tick);
        wd::Button* collect =
            wd::UIBuilder::button(&rowPanel->transform(), "MissionCollect" + std::to_string(i), "Collect", {140, 38});
        // Takes the same right end of the row as the tick; Refresh never shows both. Centred 84
        // from the edge and 140 wide, it leaves a margin of 14.
        collect->transform().setLocalPosition({-kBarLeft - 84, 0, 0});
        collect->clicked.add([row] { row->ClickCollect(); });
        row->collect.reset(collect);
        ui->rows.emplace_back(row);
    }
    ui->closedNote.reset(wd::UIBuilder::label(frame.panel, "Closed", "No event is running now. Come back for the next one!",
                                              th.bodySize, th.mutedText));
    // Lies where the prize tiles are, which Show hides whenever this note is visible.
    ui->closedNote->transform().setLocalPosition({0, 40, 0});
    ui->gameObject().setActive(true);
    return ui;
}
