/*
 * Lays out the statistics page as two columns of rows and writes the current numbers into them at
 * each showing. StatsManager::PageOrder drives both steps: build adds one value label per key, and
 * Refresh pairs label and key by position, so the order must not change between the two.
 */
#include "ui/UIStat.h"

#include "core/StatsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

#include <cstring>

const char* UIStat::Caption(const char* key) {
    static const struct {
        const char* key;
        const char* caption;
    } captions[] = {
        {"STAT_totalDismount", "Runs"},
        {"STAT_bestScore", "Best score"},
        {"STAT_maxBoneBreak", "Most bones in a run"},
        {"STAT_totalBoneBreaks", "Bones broken"},
        {"STAT_totalheadBreaks", "Head breaks"},
        {"STAT_totalspineBreaks", "Spine breaks"},
        {"STAT_totalarmsBreaks", "Arm breaks"},
        {"STAT_totallegsBreaks", "Leg breaks"},
        {"STAT_maxDistance", "Longest distance"},
        {"STAT_totalDistance", "Total distance"},
        {"STAT_maxFlips", "Most flips"},
        {"STAT_totalFlip", "Total flips"},
        {"STAT_maxAirTime", "Longest air time"},
        {"STAT_totalAirTime", "Total air time"},
        {"STAT_vehicleBreaks", "Vehicle parts broken"},
        {"STAT_maxSpeed", "Top speed"},
        {"STAT_totalDismemberments", "Parts torn off"},
    };
    // Keys are compared by their text, not by pointer. A key without a caption is returned itself,
    // so its row shows the raw key rather than a blank.
    for (const auto& c : captions)
        if (std::strcmp(c.key, key) == 0) return c.caption;
    return key;
}

void UIStat::Refresh() {
    const auto& order = StatsManager::PageOrder();
    // Stops at the shorter of the two lists, so before build has added labels this does nothing.
    for (size_t i = 0; i < order.size() && i < values.size(); ++i)
        if (wd::Label* l = values[i].get()) l->setText(std::to_string(StatsManager::get(order[i])));
}

void UIStat::SShow() {
    // Read before the page appears, so that it does not open on old numbers.
    Refresh();
    GameUI::SShow();
}

UIStat* UIStat::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    UIStat* ui = menu::newScreen<UIStat>(parent, StatsScreen::kPanel);
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {820, 560}, "Statistics", ScreenStack::GoBack, 0.2f);
    const auto& order = StatsManager::PageOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        // The first nine rows go left, the rest right. Row 8 ends the left column at 170 - 368 =
        // -198, and row 9 starts the right one at 170.
        const bool right = i >= 9;
        const float x = right ? 200.0f : -200.0f;
        const float y = 170.0f - 46.0f * float(right ? i - 9 : i);
        wd::UISprite* row = wd::UIBuilder::panel(frame.panel, order[i], {370, 40});
        row->color = th.field.withAlpha(0.7f);
        row->transform().setLocalPosition({x, y, 0});
        wd::Label* caption = wd::UIBuilder::label(&row->transform(), "Caption", Caption(order[i]), th.smallSize, th.mutedText);
        caption->alignment = wd::TextAlign::Left;
        // The pivot is the text's left edge, 15 inside the row's edge at -185, so captions line up
        // whatever their length. The value mirrors this on the right.
        caption->pivot = {0, 0.5f};
        caption->transform().setLocalPosition({-170, 0, 0});
        wd::Label* value = wd::UIBuilder::label(&row->transform(), "Value", "0", th.bodySize);
        value->fontStyle = wd::FontStyle::Bold;
        value->alignment = wd::TextAlign::Right;
        value->pivot = {1, 0.5f};
        value->transform().setLocalPosition({170, 0, 0});
        ui->values.emplace_back(value);
    }
    ui->gameObject().setActive(true);
    return ui;
}
