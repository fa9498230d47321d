#pragma once
#include "common/Singleton.h"
#include "common/ISeasonalMissionController.h"
#include "platform/base/Event.h"
#include "progression/HalloweenMission.h"
#include "progression/SeasonalEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

// The seasonal missions: the running event's missions of the current UTC day, fed by runs, their
// EXP and the milestone prizes. Outlives scenes; the catalogue's events are set before it wakes.
// A new UTC day (also while the game runs) brings that day's missions and counts as a login.
class HalloweenMissionController : public Singleton<HalloweenMissionController>, public ISeasonalMissionController {
public:
    std::vector<SeasonalEvent> events;
    wd::Event<float> OnExpChange; // the new EXP total, after every write of it

    // Seconds since 1970-01-01 UTC, from the game's clock (GameClock).
    static int64_t utcNow();

    void AddMissionProgress(HalloweenMissionType type, float amount) override;

    // The event running today, or null; its day and today's missions.
    const SeasonalEvent* currentEvent();
    int32_t currentDay();
    const std::vector<std::shared_ptr<HalloweenMission>>& todayMission();

    float TotalExp() const;
    // Adds the mission's EXP once, when it is complete and not yet collected; false otherwise.
    bool CollectMission(HalloweenMission& mission);
    bool PrizeReached(int index);
    bool PrizeCollected(int index);
    // Grants milestone prize `index` once it is reached; false when it is not, or was collected.
    bool CollectPrize(int index);

    // A complete mission or a reached prize waits to be collected.
    bool HasSomethingToCollect();

    // Seconds from `now` to the end of its UTC day (86400 at midnight, 1 in its last second).
    static int64_t SecondsLeftInUtcDay(int64_t now);
    // "hh:mm:ss".
    static std::string FormatCountdown(int64_t seconds);
    // The bar's fill (0…1) for EXP total `e` against the five milestones.
    static float ExpFill(float e, const std::array<float, 5>& mileStones);

protected:
    void onAwake() override;
    void onDestroy() override;

private:
    void refreshDay();

    int64_t shownEpochDay_ = INT64_MIN;
    const SeasonalEvent* event_ = nullptr;
    int32_t day_ = -1;
    std::vector<std::shared_ptr<HalloweenMission>> today_;
};
