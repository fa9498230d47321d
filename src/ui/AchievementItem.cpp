/*
 * Draws one achievement as a row of medal, description, progress bar, prize and button, and lets
 * the player collect the prize. create lays out the widgets with placeholder texts and keeps Refs
 * to those that change; Refresh fills them from the achievement's current count, goal and step. A
 * tap goes through TakePrize, which asks the service to pay, starts the coin effect and refreshes
 * the row.
 */
#include "ui/AchievementItem.h"

#include "core/AchievementService.h"
#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/UIButtonCoin.h"
#include "ui/MenuPanels.h"

#include <iterator>

namespace {

// Each kind of goal has its own medal colour.
wd::Color medalColor(ACHIEVEMENT_ID id) {
    // Indexed by the numeric value of the id, so the order here must follow the enum.
    static const wd::Color colors[] = {
        wd::Color::bytes(245, 166, 35),  wd::Color::bytes(240, 200, 70), wd::Color::bytes(226, 90, 80),
        wd::Color::bytes(200, 80, 150),  wd::Color::bytes(90, 170, 235), wd::Color::bytes(120, 200, 110),
        wd::Color::bytes(160, 130, 230), wd::Color::bytes(250, 210, 90), wd::Color::bytes(80, 200, 200),
    };
    // A negative id turns into a huge unsigned number, so this one comparison catches both ends
    // and gives the grey colour.
    const auto i = size_t(int32_t(id));
    return i < std::size(colors) ? colors[i] : wd::Color::bytes(150, 160, 182);
}

// The medal: two ribbon tails under a disc that shows the step reached.
void medal(wd::Transform* parent, ACHIEVEMENT_ID id, int depth, wd::Ref<wd::Label>& stepLabel) {
    const wd::Color c = medalColor(id);
    const wd::Color dark = wd::Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1);
    // The two tails mirror each other: the right one has the left one's points with x negated, and
    // its offset is 9 instead of -9.
    wd::UIBuilder::shape(parent, "RibbonLeft", wd::ShapeStyle::polygon({{-6, 14}, {6, 14}, {0, -14}, {-12, -10}}), {20, 30},
                         {-9, -24}, dark, depth);
    wd::UIBuilder::shape(parent, "RibbonRight", wd::ShapeStyle::polygon({{-6, 14}, {6, 14}, {12, -10}, {0, -14}}), {20, 30},
                         {9, -24}, dark, depth);
    wd::ShapeStyle disc = wd::ShapeStyle::ellipse().withOutline(3, dark);
    disc.withGradient(wd::GradientDirection::Vertical, wd::Color(0.8f, 0.8f, 0.8f, 1), wd::Color::white());
    // The layers are ribbons at depth, disc at depth + 1 and number at depth + 2, so the disc
    // hides the ribbon tops and the number stays readable.
    wd::UIBuilder::shape(parent, "Medal", disc, {56, 56}, {0, 6}, c, depth + 1);
    const wd::Theme& th = wd::Theme::current();
    wd::Label* step = wd::UIBuilder::label(parent, "Step", "1", th.bodySize, th.primaryText);
    step->fontStyle = wd::FontStyle::Bold;
    step->depth = depth + 2;
    step->transform().setLocalPosition({0, 6, 0});
    // Handed back through the parameter because Refresh rewrites the number later.
    stepLabel.reset(step);
}

} // namespace

AchievementItem* AchievementItem::create(wd::Transform* parent, const GameAchievement& achievement) {
    const wd::Theme& th = wd::Theme::current();
    wd::UISprite* bg = wd::UIBuilder::panel(parent, "Achievement " + achievement.prepKey, {kWidth, kHeight});
    // Opaque: a widget's alpha carries to everything drawn on it.
    bg->color = wd::Color::bytes(38, 45, 62);
    wd::GameObject& o = bg->gameObject();
    auto* item = o.addComponent<AchievementItem>();
    item->achievement = achievement;
    // Both button colours are read from the theme once, at creation; Refresh only picks between
    // them.
    item->canCollectColor = th.primary;
    item->cannotCollectColor = th.secondary;
    wd::Transform* t = &o.transform();
    const int d = bg->depth + 1;

    wd::GameObject* icon = wd::GameObject::create("achie" + std::to_string(int32_t(achievement.achieID)), t);
    icon->transform().setLocalPosition({-kWidth / 2 + 50, 0, 0});
    medal(&icon->transform(), achievement.achieID, d, item->stepLabel);

    // The medal's disc is 56 wide and centred 50 from the row's left edge, so it ends at 78 and
    // the text starts 18 further on.
    const float left = -kWidth / 2 + 96;
    wd::Label* description = wd::UIBuilder::label(t, "Description", "", th.bodySize, th.text);
    description->alignment = wd::TextAlign::Left;
    // The pivot is at the left middle, so a longer text grows to the right and its start stays in
    // line.
    description->pivot = {0, 0.5f};
    description->fitWidth = kBarWidth + 60;
    description->transform().setLocalPosition({left, 20, 0});
    item->descriptionLabel.reset(description);

    wd::ProgressBar* bar = wd::UIBuilder::progressBar(t, "Progress", kBarWidth);
    // Placed by its centre, so half the width is added to bring its left edge under the
    // description's.
    bar->transform().setLocalPosition({left + kBarWidth / 2, -20, 0});
    item->progressBar.reset(bar);

    // The prize, then the button that collects it.
    const float prizeX = kWidth / 2 - 200;
    // Measured from the row's right edge, the coin is centred at 230, the amount starts at 214 and
    // the button covers 145 to 15. A long amount therefore has 69 units before it meets the
    // button.
    menu::coinIcon(t, {prizeX - 30, 0}, d);
    wd::Label* prize = wd::UIBuilder::label(t, "Prize", "0", th.bodySize, th.primary);
    prize->fontStyle = wd::FontStyle::Bold;
    prize->alignment = wd::TextAlign::Left;
    prize->pivot = {0, 0.5f};
    prize->transform().setLocalPosition({prizeX - 14, 0, 0});
    item->prizeLabel.reset(prize);

    wd::Button* b = wd::UIBuilder::button(t, "Collect " + achievement.prepKey, "", {130, 52}, true);
    b->transform().setLocalPosition({kWidth / 2 - 80, 0, 0});
    item->button.reset(b);
    // The button's own sprite and label are kept because Refresh recolours both and the label
    // starts out empty.
    item->buttonSprite.reset(b->getComponent<wd::UISprite>());
    item->buttonLabel.reset(b->getComponentInChildren<wd::Label>(true));
    wd::Ref<AchievementItem> self(item);
    // The Ref is tested on each tap, so the handler does nothing once the row is gone.
    b->clicked.add([self] {
        if (self) self->TakePrize();
    });
    item->Refresh();
    return item;
}

void AchievementItem::Refresh() {
    const wd::Theme& th = wd::Theme::current();
    const int64_t count = achievement.CurrentPlayingAmount();
    const int64_t goal = achievement.GetAmount();
    // Reaching the goal exactly is enough: 7 of 10 shows "7/10" on a disabled button, 10 of 10
    // shows the collect text and enables it.
    const bool ready = count >= goal;
    if (auto* l = descriptionLabel.get()) l->setText(achievement.DetailDescription());
    if (auto* l = prizeLabel.get()) l->setText(std::to_string(achievement.GetReward()));
    // Steps count from 0 but the medal shows them from 1.
    if (auto* l = stepLabel.get()) l->setText(std::to_string(achievement.CurrentStep() + 1));
    if (auto* bar = progressBar.get()) bar->setValue(achievement.Progress());
    if (auto* l = buttonLabel.get()) {
        // An empty translation falls back to the English word, so a ready button is not left
        // blank.
        const std::string collect = GameFlowData::Text("collect");
        l->setText(ready ? (collect.empty() ? "Collect" : collect) : std::to_string(count) + "/" + std::to_string(goal));
        l->color = ready ? th.primaryText : th.secondaryText;
    }
    if (auto* s = buttonSprite.get()) s->color = ready ? canCollectColor : cannotCollectColor;
    if (auto* b = button.get()) b->setInteractable(ready);
}

void AchievementItem::TakePrize() {
    AchievementService* service = AchievementService::Instance();
    // Without a service nothing is paid, and 0 also skips the coin effect. The effect starts at
    // the prize label and needs a live counter, but the payment does not depend on either.
    const int64_t paid = service ? service->Collect(achievement.achieID) : 0;
    // Paid first, drawn after: the service's change refreshes every tile and the menu's badge.
    if (paid > 0)
        if (UIButtonCoin* counter = UIButtonCoin::gInstance(); counter && prizeLabel)
            counter->PlayFlyCoinEfx(paid, prizeLabel->transform().position());
    // Runs after a refused collection too, so the row shows the present count and step in both
    // cases.
    Refresh();
}
