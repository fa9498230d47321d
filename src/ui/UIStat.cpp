/*
 * Fills the statistics page by matching labels to StatsManager's page order by position. SShow()
 * refreshes the numbers before the page appears, so old values are not shown first.
 */
#include "ui/UIStat.h"

#include "core/StatsManager.h"
#include "platform/ui/Label.h"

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
    // Compares text, not pointers, so key must not be null. An unlisted key is returned as the
    // same pointer and lives only as long as the caller's string.
    for (const auto& c : captions)
        if (std::strcmp(c.key, key) == 0) return c.caption;
    return key;
}

void UIStat::Refresh() {
    const auto& order = StatsManager::PageOrder();
    // Stops at the shorter list, so a page with fewer labels shows just the leading statistics.
    for (size_t i = 0; i < order.size() && i < values.size(); ++i)
        if (wd::Label* l = values[i].get()) l->setText(std::to_string(StatsManager::get(order[i])));
}

void UIStat::SShow() {
    Refresh();
    GameUI::SShow();
}
