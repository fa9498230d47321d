/*
 * Works out from the UTC clock which event and day are running, feeds progress to that day's
 * missions, and pays out their EXP and the milestone prizes. Reading the event, day or missions
 * and adding progress go through refreshDay() first, so the first such call after UTC midnight
 * swaps in the new missions without a timer. The EXP total and the collected marks live in the
 * preference store, while the mission list is rebuilt from the event. Prizes are granted by the
 * wallet, so collecting one needs a live profile.
 */
#include "progression/HalloweenMissionController.h"

#include "common/Hook.h"
#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"
#include "progression/GameClock.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where C++ division rounds toward zero: -1 / 86400 gives -1 here, not 0, so a moment
// before 1970 still falls on its own day.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

std::string dateText(const UtcDate& d) {
    return std::to_string(d.year) + ":" + std::to_string(d.month) + ":" + std::to_string(d.day);
}

} // namespace

int64_t HalloweenMissionController::utcNow() { return GameClock::current().secondsNow(); }

void HalloweenMissionController::onAwake() {
    Hook<ISeasonalMissionController>::set(this);
    refreshDay();
}

void HalloweenMissionController::onDestroy() {
    Hook<ISeasonalMissionController>::clear(this);
    Singleton<HalloweenMissionController>::onDestroy();
}

// Does its work only when the UTC day number has changed. If events overlap, the first in list
// order that covers today wins.
void HalloweenMissionController::refreshDay() {
    const int64_t epochDay = floorDiv(utcNow(), kSecondsPerDay);
    if (epochDay == shownEpochDay_) return;
    // Set before the login step below: AddMissionProgress() calls refreshDay() again, and that
    // nested call must return at once rather than rebuild the list.
    shownEpochDay_ = epochDay;
    const UtcDate today = dateOfEpochDay(epochDay);
    event_ = nullptr;
    day_ = -1;
    today_.clear();
    for (const SeasonalEvent& e : events)
        if (int32_t d = e.dayOf(today); d >= 0) {
            // Points into `events`, so that vector must not be changed while the pointer is in
            // use.
            event_ = &e;
            day_ = d;
            break;
        }
    if (!event_) return;
    for (HalloweenMissionType type : event_->days[size_t(day_)]) today_.push_back(std::make_shared<HalloweenMission>(day_, type));
    // The day's first start (or the first moment of a new day in a running game) is its login.
    if (wd::Prefs::getString("HalloweenLastLogin", "") != dateText(today)) {
        // The stored date keeps a restart on the same UTC day from counting as a second login.
        wd::Prefs::setString("HalloweenLastLogin", dateText(today));
        AddMissionProgress(HalloweenMissionType::Login, 1);
    }
}

const SeasonalEvent* HalloweenMissionController::currentEvent() {
    refreshDay();
    return event_;
}

int32_t HalloweenMissionController::currentDay() {
    refreshDay();
    return day_;
}

const std::vector<std::shared_ptr<HalloweenMission>>& HalloweenMissionController::todayMission() {
    refreshDay();
    return today_;
}

void HalloweenMissionController::AddMissionProgress(HalloweenMissionType type, float amount) {
    refreshDay();
    for (auto& mission : today_)
        if (mission->type == type) mission->setProgress(mission->Progress() + amount);
}

float HalloweenMissionController::TotalExp() const { return wd::Prefs::getFloat("HalloweenTotalExp", 0.0f); }

bool HalloweenMissionController::CollectMission(HalloweenMission& mission) {
    if (!mission.IsCompleted() || mission.IsCollected()) return false;
    const float total = TotalExp() + mission.Exp();
    // Total and mark are stored together, so EXP cannot be kept without its mark and then be
    // collected again. Listeners are told only after the store has accepted both.
    const bool stored = wd::Prefs::transaction([&] {
        wd::Prefs::setFloat("HalloweenTotalExp", total);
        mission.setCollected(true);
        return true;
    });
    if (!stored) return false;
    wd::Log::info("MISSION " + mission.Key() + " collected: EXP " + std::to_string(int64_t(total)));
    OnExpChange(total);
    return true;
}

bool HalloweenMissionController::PrizeReached(int index) {
    const SeasonalEvent* e = currentEvent();
    if (!e || index < 0 || index >= 5) return false;
    // The first prize needs no EXP: it counts as reached as soon as an event runs, whatever its
    // milestone says.
    return index == 0 || TotalExp() >= e->mileStones[size_t(index)];
}

bool HalloweenMissionController::PrizeCollected(int index) {
    const SeasonalEvent* e = currentEvent();
    if (!e || index < 0 || index >= 5) return false;
    return wd::Prefs::getInt("Halloween_Rewarded_" + e->prizeKeys[size_t(index)], 0) == 1;
}

bool HalloweenMissionController::CollectPrize(int index) {
    if (!PrizeReached(index) || PrizeCollected(index)) return false;
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    if (!wallet) return false;
    const std::string key = event_->prizeKeys[size_t(index)];
    return wallet->grantItem(key, "event prize", [&] {
        wd::Prefs::setInt("Halloween_Rewarded_" + key, 1);
        return true;
    });
}

bool HalloweenMissionController::HasSomethingToCollect() {
    for (const auto& mission : todayMission())
        if (mission->IsCompleted() && !mission->IsCollected()) return true;
    for (int i = 0; i < 5; ++i)
        if (PrizeReached(i) && !PrizeCollected(i)) return true;
    return false;
}

int64_t HalloweenMissionController::SecondsLeftInUtcDay(int64_t now) {
    // At 90000 the day began at 86400, so 3600 seconds have passed and 82800 are left.
    return kSecondsPerDay - (now - floorDiv(now, kSecondsPerDay) * kSecondsPerDay);
}

std::string HalloweenMissionController::FormatCountdown(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    char text[32];
    // Hours are not wrapped at a day: 90061 seconds read 25:01:01.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
                  (long long)(seconds % 60));
    return text;
}

// Each gap between milestones fills a quarter of the bar, however wide it is. With 0, 100, 200,
// 400, 800, an EXP of 300 is halfway from 200 to 400: 0.25 * 2 + 0.25 * 0.5 = 0.625. Below m[1]
// the bar fills from zero EXP, so m[0] is not read. In the loop `e` is at least m[i] and below m[i
// + 1], so the divisor is above zero.
float HalloweenMissionController::ExpFill(float e, const std::array<float, 5>& m) {
    if (e >= m[4]) return 1.0f;
    if (e < m[1]) return m[1] > 0 ? std::max(0.0f, 0.25f * e / m[1]) : 0.0f;
    for (int i = 1; i < 4; ++i)
        if (e < m[size_t(i + 1)]) return 0.25f * float(i) + 0.25f * (e - m[size_t(i)]) / (m[size_t(i + 1)] - m[size_t(i)]);
    return 1.0f;
}
